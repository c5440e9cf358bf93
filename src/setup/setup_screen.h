// SPDX-License-Identifier: MIT
// The setup screen: the five levels on their budget, the adviser, and the start of a round.
#pragma once

#include "base/words.h"

void ResetSetupCursor(); // onto the start row
// Successive rounds rotate through the three play tunes.
void PlayNextRoundTune();

// The setup screen's pass: the slide-in and the derived values, the screen, then the keys.
void UpdateSetup();
void DrawSetup();
void UpdateSetupInput();
void DrawSetupMenu();

// The screen's words, and the box the adviser's lines are drawn in, for the fit test.
extern const BoxedWords setupTexts[];
extern const int setupTextsCount;
extern const TextBox adviserBox;
