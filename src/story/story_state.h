// SPDX-License-Identifier: MIT
// The current match and the story screen's pass; where the story stands is the session's.
#pragma once

struct StoryState {
    int opponentScore = 0; // units of 100,000,000 shown points
    int matchResult = 0;   // -1 lost, 0 won, 1 won by more than 20 units
    int storyFlag = 0;     // the retry panel owns this frame's key
    // What the current pass of the story screen shows, set by its update pieces for its
    // draw pieces: the automatic step whose picture comes before its cue, and the page.
    int cueStep = 0;  // 0 none
    int pageStep = 0; // 0 none
};

extern StoryState gStory;
