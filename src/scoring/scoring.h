// SPDX-License-Identifier: MIT
// The two round-end screens and the final tally they share.
#pragma once

#include "base/words.h"

// The tally: StepFinalTally sets finalScore (and a story match's result) from the time since
// the round ended; DrawFinalTally shows the lines revealed so far.
void StepFinalTally();
void DrawFinalTally();
// "DRY UP!" or "NICE GAME" across the dish.
void DrawResultWord(const char* word, unsigned int colour);
// After the result: a direction key hands over to the ranking or back to the story, once
// the round-end screen may be left.
void UpdateRoundEndInput();
bool RoundEndMayBeLeft();

void UpdateDryUp();
void DrawDryUp();
void UpdateNiceGame();
void DrawNiceGame();

// The tally's words, for the fit test.
extern const BoxedWords tallyTexts[];
extern const int tallyTextsCount;
