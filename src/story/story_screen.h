// SPDX-License-Identifier: MIT
// The story screen. One pass runs the pieces below in this order: drawing,
// input, sounds and nested frames interleave within a pass, so the screen is cut where
// they alternate. Each piece does nothing when the current step has no part in it. Update
// pieces read input and change state; draw pieces draw what the state says and change
// nothing. Every piece of a pass runs, also after one of them has left the screen.
#pragma once

#include "base/words.h"
#include "story/story_script.h"

// Starts the pass and performs the step it starts on when that step is a scene change,
// hand-off, dim or final fade: whole, with the nested frames it presents itself. Of an
// opponent's turn, the round reset that comes before its picture.
void UpdateStoryStart();
// The picture of an automatic step: a cue, the pass-through, an opponent's turn, a lose exit.
void DrawStoryCue();
// The rest of that step: its sound, tune or score, and the step it advances to.
void UpdateStoryCue();
// The page: its picture and words; on a defeat page "YOU LOST" and the retry panel.
void DrawStoryPage();
// What the page itself does: the award's placement, the retry panel's keys.
void UpdateStoryPage();
// The defeat page's rules under the retry panel.
void DrawRetryRule();
// The continue: its fade-out, and the resume when it ends.
void UpdateRetryFade();
// The defeat page's playing tips.
void DrawDefeatTips();
// The end of every pass: leaving the story, the page-turn wait, the page turn.
void UpdateStoryEnd();

// The box a row's words are drawn in and how many lines it holds: the dialogue balloon, the
// defeat page's tips (one a line) or the exclamation's small balloon (one line).
struct PageBox {
    TextBox box;
    int lines;
};
PageBox StoryPageBox(const ScriptStep& row);
// The screen's own words, for the fit test.
extern const BoxedWords storyScreenTexts[];
extern const int storyScreenTextsCount;

// Loads a new story background, releasing the one it replaces whoever loaded it.
void ReplaceStoryBackground(const char* file);
