// SPDX-License-Identifier: MIT
#include "base/setup_state.h"

// SetDefaultLevels changes the levels alone, so CountLevels must run after it to bring paramCode
// and restPoints in line.
SetupState gSetup;

void CountLevels() {
    int sum = 0;
    for (int level : gSetup.paramLevel) sum += level;
    gSetup.paramCode = 0;
    // Levels 3, 4, 2, 5, 1 give 34251.
    for (int i = 0, place = 10000; i < 5; ++i, place /= 10)
        gSetup.paramCode += gSetup.paramLevel[i] * place;
    gSetup.restPoints = PointBudget - sum;
}

void SetDefaultLevels() {
    for (int& level : gSetup.paramLevel) level = 3;
}
