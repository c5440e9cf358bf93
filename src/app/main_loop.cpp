#include "app/main_loop.h"

#include "app/assets.h"
#include "app/session_state.h"
#include "app/screens.h"
#include "platform/platform.h"
#include "platform/platform_control.h"
#include "round/round_state.h"

#include <climits>

namespace {

void (*const handlers[9])() = {
    nullptr,        UpdateTitle,   UpdateSetup,    UpdatePlay,  UpdateDryUp,
    UpdateNiceGame, UpdateRanking, UpdateResearch, UpdateStory,
};

void RunHandler() {
    if (gSession.screenState < 1 || gSession.screenState > 8)
        return; // an unknown screen shows black
    PlatformSetHandlerPhase(true);
    handlers[gSession.screenState]();
    PlatformSetHandlerPhase(false);
}

int PacingDelay() {
    // 64-bit: a hand-edited score file can hold any draw speed.
    long long ms = ((long long)gSession.drawSpeed - 1) * 16;
    return ms > INT_MAX ? INT_MAX : (int)ms;
}

} // namespace

int RunGame(const LoopHooks* hooks) {
    SetWindowTitle("Zentaris");
    if (InitMedia() == -1) return -1;
    LoadAssets();
    ResetRound();
    gSession.screenState = ScreenTitle;
    PlayMusicFile("media\\tamsp12.mid", PlayLoop);

    for (;;) {
        if (hooks && hooks->beforePass && !hooks->beforePass(gSession.frameCounter, hooks->context))
            break;
        PlatformBeginPass((int)gSession.frameCounter);
        if (ProcessMessage() != 0) break;
        if (IsKeyDown(KeyEscape)) break;
        ClearScreen();
        RunHandler();
        FlipScreen();
        if (gSession.drawSpeed > 1) Delay(PacingDelay());
        gSession.frameCounter += 1;
        if (hooks && hooks->afterPass) hooks->afterPass(gSession.frameCounter - 1, hooks->context);
    }
    EndMedia();
    return 0;
}
