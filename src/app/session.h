// Screen states, session globals and the screen handlers the main loop calls.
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

extern int screenState;
extern unsigned int frameCounter; // completed passes; always divided as unsigned
extern int drawSpeed;             // 1 fast, anything else normal
extern int inputWait;             // pass countdown, round-end time stamp or fade timer
extern int screenPage;
extern int storyStep;
extern int storyShortcutStep;
extern int continuesLeft;
extern int storyTotal;
extern int menuCursorY; // the title menu's chosen entry: 250 + 35 * index

void UpdateTitle();
void UpdateSetup();
void UpdatePlay();
void UpdateDryUp();
void UpdateNiceGame();
void UpdateRanking();
void UpdateResearch();
void UpdateStory();
