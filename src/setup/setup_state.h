// The amoeba's parameter levels and the setup screen's state.
#pragma once

extern int paramLevel[5]; // G, R, M, F, S; each 1..5
extern int setupCursorY;  // 100 start row, 140 + 40 * i parameter i
extern int restPoints;    // 17 - sum of the levels
extern int paramCode;     // G R M F S as five decimal digits
extern int playMusicIndex;

void DrawSetupMenu();
