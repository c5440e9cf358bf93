// SPDX-License-Identifier: MIT
// "NICE GAME": the round ran its time or the dish was wiped out; the amoeba keeps moving
// behind the word while the tally adds the end bonuses.
#include "base/assets.h"
#include "platform/platform.h"
#include "round/play_screen.h"
#include "round/round_state.h"
#include "scoring/scoring.h"

void UpdateNiceGame() {
    StepEndedRound();
    PlayRoundCues();
    StepFinalTally();
}

void DrawNiceGame() {
    ClearScreen();
    DrawDish();
    DrawImage(440, 90, imgWA13up, 1);
    DrawBacteria();
    DrawStatusPanel();
    DrawAmoeba();
    DrawFinalTally();
    DrawResultWord("NICE GAME", MakeColor(20, 20, 220));
}
