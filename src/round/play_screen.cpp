// The play screen: the dish, the round's step each frame and the status panel.
#include "round/play_screen.h"

#include "app/assets.h"
#include "app/session_state.h"
#include "platform/platform.h"
#include "round/round_state.h"
#include "round/steering.h"

// The backdrop goes first: the assistant's cheer follows the combo as it stood before
// this frame's eating.
void DrawPlayBackdrop() {
    ClearScreen();
    DrawDish();

    // The assistant cheers a long combo; the pictures stay until a new combo starts.
    if (gRound.comboCount > 1000) {
        DrawImage(440, 90, imgWA13up, 1);
        DrawImage(425, 45, imgBalloon1, 1);
        int bob = (int)(gSession.frameCounter / 5 % 4);
        DrawImage(425, 49 - bob, imgBoost, 1);
        if (gRound.comboCount > 2000) DrawImage(440, 90, imgWA32up, 1);
    }
}

void UpdatePlay() {
    StepBacteria();
    StepStatusPanel();
    StepAmoeba();
    AdvanceSteering();
}

void DrawPlay() {
    DrawBacteria();
    DrawStatusPanel();
    DrawAmoeba();
}
