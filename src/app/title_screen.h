// SPDX-License-Identifier: MIT
// The title menu.
#pragma once

#include "base/words.h"

void ResetTitleCursor(); // onto the first entry

// The title's pass: the menu is drawn, its keys are read, then the story's confirmation box.
void DrawTitle();
void UpdateTitle();
void DrawTitleStoryBox();

// The title's words, for the fit test.
extern const BoxedWords titleTexts[];
extern const int titleTextsCount;
