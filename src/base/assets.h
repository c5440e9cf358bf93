// SPDX-License-Identifier: MIT
// Every picture, font and sound, loaded once at start-up, and the direction input.
#pragma once

extern int imgTitleBack, imgLogo, imgPlayBack, imgSetupBack, imgRankBack;
extern int imgBalloon1, imgBoost, imgBalloon2, imgBalloon3, imgBalloon4;
extern int imgStoryBack, imgWA11, imgWB11, imgMA31;
extern int imgWAUp[6]; // slot 0 holds nothing; 1..5 WA13up WA12up WA32up WA43up WA51up
extern int imgMAUp[7]; // slot 0 holds nothing; 1..6 MA13up MA22up MA32up MA52up MA63up MA11up
extern int imgM101B[4], imgM102B[3], imgW101B[3], imgW104B[3], imgM104A[3];
extern int imgTimerCells[8], imgHeartCells[3], imgLevelUpCells[4];
extern int font32, font24, font16, font100, font18, font12, font22, font72;
extern int sndSoft003, sndLoop2, sndDecide9, sndSe013, sndCursor31, sndCursor12, sndStatus1,
    sndYooo, sndBuuu, sndSurroundings10;

// The assistant's and the professor's overlays by name, for readability at the call sites.
inline int& imgWA13up = imgWAUp[1];
inline int& imgWA12up = imgWAUp[2];
inline int& imgWA32up = imgWAUp[3];
inline int& imgWA43up = imgWAUp[4];
inline int& imgWA51up = imgWAUp[5];
inline int& imgMA13up = imgMAUp[1];
inline int& imgMA22up = imgMAUp[2];
inline int& imgMA32up = imgMAUp[3];
inline int& imgMA52up = imgMAUp[4];
inline int& imgMA63up = imgMAUp[5];
inline int& imgMA11up = imgMAUp[6];

enum Direction { DirNone = 0, DirDown = 1, DirLeft = 2, DirRight = 3, DirUp = 4 };

void LoadAssets();
// The held directions as the menus read them: a confirm key (Return, the keypad's Enter,
// Space, the pad's A or Start) counts as right, so it starts, chooses, pages and finishes
// wherever right does. The round steers from ReadPadState alone, where confirm does nothing.
int ReadMenuPad();
int ReadDirection();

// The font words of the current language are drawn in: in English the proportional face of
// the same size (running Latin text reads better and takes less room), else the font itself.
// Numbers set in columns and the name letters keep the fixed face.
int WordFont(int font);
// Words centred on the screen's middle column, its top at y, in WordFont(font).
void DrawCentredText(int y, unsigned int colour, int font, const char* text);
