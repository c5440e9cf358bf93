// The amoeba's parameter levels and the setup screen's state.
#pragma once

struct SetupState {
    int paramLevel[5] = {}; // G, R, M, F, S; each 1..5
    int setupCursorY = 0;   // 100 start row, 140 + 40 * i parameter i
    int restPoints = 0;     // 17 - sum of the levels
    int paramCode = 0;      // G R M F S as five decimal digits
    int playMusicIndex = 0;
};

extern SetupState gSetup;

void DrawSetupMenu();
