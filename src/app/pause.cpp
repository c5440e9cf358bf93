// SPDX-License-Identifier: MIT
#include "app/pause.h"

#include "app/pause_state.h"
#include "base/language.h"
#include "platform/platform.h"
#include "platform/platform_control.h"

namespace {

constexpr int DimLevel = 96; // of 255: the frozen game stays recognisable behind the text

// The frozen game frame, dimmed, under the pause sign or the overlay. Drawn at full
// brightness whatever a story fade has left set, which is put back for the game.
void DrawPausedFrame() {
    int rgb[3];
    PlatformGetBrightness(rgb);
    SetBrightness(255, 255, 255);
    PlatformDrawKeptFrame(DimLevel);
    if (gPause.overlay == OverlayHelp)
        DrawHelpOverlay();
    else
        DrawPauseSign();
    SetBrightness(rgb[0], rgb[1], rgb[2]);
}

} // namespace

bool UpdatePause(void (*redrawScreen)()) {
    bool pauseKey = IsKeyDown(KeyPause) != 0, helpKey = IsKeyDown(KeyHelp) != 0;
    bool inactive = PlatformWindowInactive();
    int pad = ReadPadState(PadKeyboardAndPad1);
    int pressed = pad & ~gPause.lastPad;
    bool opening = false;

    // Coming back to the window finds the game still paused: the player resumes when ready.
    if (inactive && !gPause.lastInactive) gPause.pauseRequested = true;
    if (pauseKey && !gPause.lastPauseKey) gPause.pauseRequested = !gPause.pauseRequested;
    if (helpKey && !gPause.lastHelpKey) {
        opening = gPause.overlay == OverlayNone;
        gPause.overlay = opening ? OverlayHelp : OverlayNone;
        if (opening) {
            gPause.helpRow = HelpRowMusic;
            gPause.repeatWait = 0;
        }
    }
    gPause.lastPad = pad;
    gPause.lastPauseKey = pauseKey;
    gPause.lastHelpKey = helpKey;
    gPause.lastInactive = inactive;

    bool was = gPause.paused;
    gPause.paused = gPause.pauseRequested || gPause.overlay != OverlayNone;
    if (gPause.paused && !was) {
        PlatformKeepFrame(); // the last game frame, still in the back buffer
        PlatformSetPaused(true);
    } else if (!gPause.paused && was) {
        PlatformSetPaused(false);
    }
    if (!gPause.paused) return false;
    // The keys that opened the overlay do nothing in it yet.
    const Language before = gLanguage;
    if (gPause.overlay == OverlayHelp && !opening) UpdateHelpOverlay(pad, pressed);
    if (gLanguage != before && redrawScreen) {
        redrawScreen();
        PlatformKeepFrame();
    }
    DrawPausedFrame();
    return true;
}
