// SPDX-License-Identifier: MIT
// The session: which screen runs, the frame clock, the pacing and the shared input guard.
#pragma once

enum ScreenCode {
    ScreenTitle = 1,
    ScreenSetup = 2,
    ScreenPlay = 3,
    ScreenDryUp = 4,
    ScreenNiceGame = 5,
    ScreenRanking = 6,
    ScreenResearch = 7,
    ScreenStory = 8,
};

struct SessionState {
    int screenState = 0;
    int screenPage = 0;            // the current screen's sub-state
    int inputWait = 0;             // pass countdown, round-end time stamp or fade timer
    unsigned int frameCounter = 0; // completed passes; always divided as unsigned
    int drawSpeed = 2;             // 1 fast, anything else normal
    // Where the story stands: the title, the setup, the round and the tally test it.
    int storyStep = 0;         // 0 outside the story, 1 title confirmation, 2.. script position
    int storyShortcutStep = 0; // where a later story start resumes; never saved
    int continuesLeft = 0;
    int storyTotal = 0;  // award points
    int menuCursorY = 0; // the title menu's chosen entry: 250 + 35 * index
    // A hand-over asked for by the piece running now (0: none), and whether the next round
    // is to start fresh; the main loop carries both out as soon as that piece returns.
    int nextScreen = 0;
    bool freshRound = false;
};

extern SessionState gSession;

// How a screen leaves: it names the screen that follows, and the main loop switches right
// after the piece that asked, so the pieces after it in the same pass already see the new
// screen. Only the main loop knows every screen and what a fresh round needs.
void HandOver(ScreenCode next);
// The same, with a fresh round laid ready (the round, the name entry and the setup cursor)
// before the next piece runs.
void HandOverWithFreshRound(ScreenCode next);
// A fresh round before the next piece runs, the screen staying as it is.
void AskFreshRound();
