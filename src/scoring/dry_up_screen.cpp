// SPDX-License-Identifier: MIT
// "DRY UP!": the amoeba has dried up; the dish runs on behind the word while the tally adds
// the end bonuses.
#include "base/assets.h"
#include "platform/platform.h"
#include "round/play_screen.h"
#include "round/round_state.h"
#include "scoring/scoring.h"

void UpdateDryUp() {
    StepEndedRound();
    PlayRoundCues();
    StepFinalTally();
}

void DrawDryUp() {
    ClearScreen();
    DrawDish();
    DrawImage(440, 90, imgWA12up, 1);
    DrawBacteria();
    DrawStatusPanel();
    DrawFinalTally();
    DrawResultWord("DRY UP!", MakeColor(220, 20, 30));
}
