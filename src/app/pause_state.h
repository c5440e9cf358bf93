// SPDX-License-Identifier: MIT
// The pause and the controls-and-settings overlay: while either is on, the main loop still
// turns and presents, but no game pass runs.
#pragma once

enum OverlayCode { OverlayNone = 0, OverlayHelp = 1 };
enum HelpRow {
    HelpRowMusic = 0,
    HelpRowEffects = 1,
    HelpRowScaling = 2,
    HelpRowLanguage = 3,
    HelpRows = 4
};

struct PauseState {
    bool pauseRequested = false; // P, the pad's Back, or the window losing focus
    int overlay = OverlayNone;   // F1 or the pad's Y
    bool paused = false;         // this turn ran no game pass (pause or overlay)
    int helpRow = HelpRowMusic;  // the overlay's chosen setting
    int repeatWait = 0;          // turns until a held arrow acts again in the overlay
    // Last turn's keys, so that the toggles and the overlay act on presses.
    int lastPad = 0;
    bool lastPauseKey = false, lastHelpKey = false, lastInactive = false;
};

extern PauseState gPause;
