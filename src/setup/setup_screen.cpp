// The setup screen: five amoeba parameters on a 17-point budget, the adviser's hints,
// and the start of a round.
#include "base/assets.h"
#include "base/session_state.h"
#include "base/setup_state.h"
#include "base/story_steps.h"
#include "platform/platform.h"
#include "round/degree_table.h"
#include "round/round_state.h"
#include "round/steering.h"
#include "setup/adviser_lines.h"
#include "setup/setup_screen.h"

#include <cmath>

namespace {

constexpr int StartRowY = 100, FirstParamY = 140, LastParamY = 300, RowStep = 40;
constexpr int ParamR = 1, ParamF = 3;
constexpr int StoryNoRaiseStep =
    SemifinalHandOffStep; // the match where R and F stay as the story set them

const char* const playTunes[3] = {"media\\tamsp07.mid", "media\\tamco06.mid", "media\\tamco01.mid"};

int LevelSum() {
    int sum = 0;
    for (int level : gSetup.paramLevel) sum += level;
    return sum;
}

void DrawAdviser(int x) {
    DrawImageMirrored(x, 90, imgWB11, 1);
}

void DrawAdviserLines() {
    int row = (gSetup.setupCursorY - StartRowY) / RowStep;
    if (gSetup.setupCursorY < StartRowY || row >= AdviserRows) return;
    unsigned int white = MakeColor(240, 240, 240);
    for (int i = 0; i < 3; ++i)
        if (adviserLines[row][i])
            PrintfWithFont(140, 370 + 20 * i, white, font16, "%s", adviserLines[row][i]);
}

void DrawCursor() {
    double s = SinDegrees((int)((gSession.frameCounter % 60u) * 6u));
    unsigned int colour = MakeColor((int)(200 + 20 * s), (int)(100 - 50 * s), 50);
    int y = gSetup.setupCursorY;
    DrawTri(180, y, 180, y + 24, 200, y + 12, colour, 1);
}

void StartRound() {
    PlaySound(sndDecide9, PlayBack, 1);
    HandOver(ScreenPlay);
    // A seed of its own, so the round depends on nothing that came before it.
    LayOutRound(NewRandomSeed());
    StartSteering(SteerRecord);
    StopMusicFile();
    Delay(1000);
    PlayNextRoundTune();
}

// All held directions act in one pass, each on what the one before left.
void ReadKeys() {
    int bits = ReadMenuPad();
    if (bits & PadUp) {
        gSetup.setupCursorY -= RowStep;
        if (gSetup.setupCursorY < StartRowY) gSetup.setupCursorY = StartRowY;
        gSession.inputWait = 7;
        PlaySound(sndCursor31, PlayBack, 1);
    }
    if (bits & PadDown) {
        gSetup.setupCursorY += RowStep;
        if (gSetup.setupCursorY > LastParamY) gSetup.setupCursorY = LastParamY;
        gSession.inputWait = 7;
        PlaySound(sndCursor31, PlayBack, 1);
    }
    int param = (gSetup.setupCursorY + 20) / RowStep - 4;
    bool onParam = gSetup.setupCursorY >= FirstParamY && param >= 0 && param < 5;
    if (bits & PadLeft) {
        if (gSetup.setupCursorY == StartRowY) {
            if (gSession.storyStep == 0) {
                PlaySound(sndBuuu, PlayBack, 1);
                gSession.inputWait = 10;
                HandOver(ScreenTitle);
            }
        } else if (onParam && gSetup.paramLevel[param] > 1) {
            gSetup.paramLevel[param] -= 1;
            gSession.inputWait = 7;
            PlaySound(sndCursor12, PlayBack, 1);
        }
    }
    if (bits & PadRight) {
        if (gSetup.setupCursorY == StartRowY) {
            StartRound();
        } else if (onParam && gSetup.paramLevel[param] < 5 && gSetup.restPoints > 0 &&
                   !(gSession.storyStep == StoryNoRaiseStep &&
                     (param == ParamR || param == ParamF))) {
            gSetup.paramLevel[param] += 1;
            gSession.inputWait = 7;
            PlaySound(sndCursor12, PlayBack, 1);
        }
    }
}

} // namespace

void DrawSetupMenu() {
    DrawImage(0, 0, imgSetupBack, 0);
    DrawRect(10, 10, 630, 470, MakeColor(130, 130, 20), 0);
    DrawRect(20, 20, 620, 460, MakeColor(220, 100, 50), 0);
    PrintfWithFont(200, StartRowY, MakeColor(235, 200, 200), font24, " ゲーム開始");

    const char* labels[5] = {"(G)成長力", "(R)耐毒性", "(M)最大体力", "(F)流動性", "(S)スピード"};
    unsigned int grey = MakeColor(220, 220, 220);
    for (int i = 0; i < 5; ++i) {
        int y = FirstParamY + RowStep * i;
        PrintfWithFont(200, y, grey, font24, "%s", labels[i]);
        for (int j = 0; j < gSetup.paramLevel[i]; ++j)
            DrawRect(350 + 25 * j, y, 370 + 25 * j, y + 24,
                     MakeColor(10 + 45 * j, 50 + 30 * j, 240 - 45 * j), 1);
    }

    unsigned int green = MakeColor(20, 230, 30);
    PrintfWithFont(480, 300, green, font24, "残り %d", PointBudget - LevelSum());
    PrintfWithFont(480, 285, green, font12, "RestPoint");
}

void PlayNextRoundTune() {
    PlayMusicFile(playTunes[gSetup.playMusicIndex], PlayLoop);
    gSetup.playMusicIndex = (gSetup.playMusicIndex + 1) % 3;
}

void ResetSetupCursor() {
    gSetup.setupCursorY = StartRowY;
}

void UpdateSetup() {
    if (gSession.screenPage == 0) {
        // The adviser slides in over twenty frames of their own before the screen settles.
        for (int k = 0; k < 20; ++k) {
            DrawSetupMenu();
            DrawAdviser(-218 + 10 * k);
            FlipScreen();
        }
        gSession.screenPage = 1;
    }
    CountLevels();
}

void DrawSetup() {
    DrawSetupMenu();
    DrawAdviser(-18);
    DrawAdviserLines();
    DrawCursor();
}

// The keys are read after the frame is drawn, and the guard counts down last.
void UpdateSetupInput() {
    if (gSession.inputWait == 0) ReadKeys();
    gSession.inputWait -= 1;
    if (gSession.inputWait < 0) gSession.inputWait = 0;
}
