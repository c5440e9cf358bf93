// SPDX-License-Identifier: MIT
// The amoeba's parameter levels and the setup screen's state. The levels are on the ground
// floor because the round's rules, the story and the records read them too.
#pragma once

#include <cstdint>

struct SetupState {
    int paramLevel[5] = {}; // G, R, M, F, S; each 1..5
    int restPoints = 0;     // 17 - sum of the levels
    int paramCode = 0;      // G R M F S as five decimal digits
    int setupCursorY = 0;   // 100 start row, 140 + 40 * i parameter i
    int playMusicIndex = 0;
    uint64_t roundSeed = 0; // the seed the last round was laid out from
};

extern SetupState gSetup;

constexpr int PointBudget = 17;

// The parameter code and the unspent points of the levels as they stand.
void CountLevels();
void SetDefaultLevels(); // every level 3
