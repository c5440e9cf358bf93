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
    unsigned int frameCounter = 0; // completed passes; always divided as unsigned
    int drawSpeed = 2;             // 1 fast, anything else normal
    int inputWait = 0;             // pass countdown, round-end time stamp or fade timer
    int screenPage = 0;            // the current screen's sub-state
    int menuCursorY = 0;           // the title menu's chosen entry: 250 + 35 * index
};

extern SessionState gSession;
