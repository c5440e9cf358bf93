// SPDX-License-Identifier: MIT
// The play screen: the dish, the round's step each frame and the status panel.
#include "round/play_screen.h"

#include "base/assets.h"
#include "base/session_state.h"
#include "platform/platform.h"
#include "round/round_state.h"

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

void PlayRoundCues() {
    for (int i = 0; i < gRoundView.cueCount; ++i) {
        switch (gRoundView.cues[i]) {
        case CueComboBonus:
            PlaySound(sndSe013, PlayBack, 1);
            break;
        case CueBoost:
            PlaySound(sndYooo, PlayBack, 1);
            break;
        case CueLevelUp:
            PlaySound(sndStatus1, PlayBack, 1);
            break;
        case CueRoundEnded: {
            const bool driedUp = gRound.roundEndReason == 0;
            StopMusicFile();
            if (driedUp) PlaySound(sndBuuu, PlayBack, 1);
            HandOver(driedUp ? ScreenDryUp : ScreenNiceGame);
            gSession.inputWait = NowMillis(); // the end screens count from here
            PlaySound(sndSoft003, PlayBack, 1);
            break;
        }
        }
    }
    gRoundView.cueCount = 0;
}

void UpdatePlay() {
    StepRound();
    PlayRoundCues();
}

void DrawPlay() {
    DrawBacteria();
    DrawStatusPanel();
    DrawAmoeba();
}
