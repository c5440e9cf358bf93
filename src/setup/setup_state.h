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

void ResetSetupCursor(); // onto the start row
void SetDefaultLevels(); // every level 3

// The setup screen's pass: the slide-in and the derived values, the screen, then the keys.
void UpdateSetup();
void DrawSetup();
void UpdateSetupInput();
void DrawSetupMenu();
