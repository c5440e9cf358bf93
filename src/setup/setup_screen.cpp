// SPDX-License-Identifier: MIT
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
#include "setup/adviser_english.h"
#include "setup/adviser_lines.h"
#include "setup/setup_screen.h"

#include <cmath>

namespace {

// ReadKeys turns the cursor into a parameter index with figures that fit only these values, so a
// change here must be carried over there.
constexpr int StartRowY = 100, FirstParamY = 140, LastParamY = 300, RowStep = 40;
// Indexes into paramLevel, in the order of paramLabels.
constexpr int ParamR = 1, ParamF = 3;
constexpr int StoryNoRaiseStep =
    SemifinalHandOffStep; // the match where R and F stay as the story set them

constexpr int LabelX = 200, BarsX = 350, RestX = 480, AdviserX = 140, FrameRight = 610;

const Words startRow = {" ゲーム開始", " Start Game"};
const Words paramLabels[5] = {{"(G)成長力", "(G) Growth"},
                              {"(R)耐毒性", "(R) Immunity"},
                              {"(M)最大体力", "(M) Stamina"},
                              {"(F)流動性", "(F) Fluidity"},
                              {"(S)スピード", "(S) Speed"}};
const Words restLeft = {"残り %s", "Rest %s"};
const Words restHeading = {"RestPoint", "Rest points"};

const char* const playTunes[3] = {"media\\tamsp07.mid", "media\\tamco06.mid", "media\\tamco01.mid"};

// Counted from the levels themselves, so the rest figure is right even during the slide-in, which
// draws before CountLevels runs.
int LevelSum() {
    int sum = 0;
    for (int level : gSetup.paramLevel) sum += level;
    return sum;
}

void DrawAdviser(int x) {
    DrawImageMirrored(x, 90, imgWB11, 1);
}

void DrawAdviserLines() {
    // Integer division rounds towards zero, so a cursor at y 90 would also give row 0; the test
    // against StartRowY rules that out.
    int row = (gSetup.setupCursorY - StartRowY) / RowStep;
    if (gSetup.setupCursorY < StartRowY || row >= AdviserRows) return;
    unsigned int white = MakeColor(240, 240, 240);
    const char* const* lines =
        gLanguage == LanguageEnglish ? adviserLinesEnglish[row] : adviserLines[row];
    for (int i = 0; i < 3; ++i)
        if (lines[i]) DrawWords(AdviserX, 370 + 20 * i, white, font16, lines[i]);
}

void DrawCursor() {
    // One pulse takes 60 frames at 6 degrees each. At frame 15 the angle is 90 and the sine 1,
    // giving red 220 and green 50; at frame 45 they are 180 and 150.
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
    // Rewinds the tape to pass 0 and clears it, so that the recorded directions line up with the
    // dish just laid out. This has to happen before the round's first pass reads the keys.
    StartSteering(SteerRecord);
    StopMusicFile();
    // Blocks for a second of silence between the menu music and the round's tune.
    Delay(1000);
    PlayNextRoundTune();
}

// All held directions act in one pass, each on what the one before left.
void ReadKeys() {
    int bits = ReadMenuPad();
    if (bits & PadUp) {
        gSetup.setupCursorY -= RowStep;
        // The cursor stops at either end and does not wrap round. Up is handled before down, so
        // holding both on the start row ends on the first parameter.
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
    // The 20 is half a row step. y 140 gives 160 / 40 - 4 = 0 and y 300 gives 4, while the start
    // row gives -1, which onParam rejects before paramLevel is indexed.
    int param = (gSetup.setupCursorY + 20) / RowStep - 4;
    bool onParam = gSetup.setupCursorY >= FirstParamY && param >= 0 && param < 5;
    if (bits & PadLeft) {
        if (gSetup.setupCursorY == StartRowY) {
            // During a story there is no way back to the title from here, and the key does
            // nothing.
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
    // Only raising is barred in StoryNoRaiseStep: R and F can still be lowered there, but not
    // brought back up.
    if (bits & PadRight) {
        if (gSetup.setupCursorY == StartRowY) {
            StartRound();
        } else if (onParam && gSetup.paramLevel[param] < 5 && gSetup.restPoints > 0 &&
                   !(gSession.storyStep == StoryNoRaiseStep &&
                     (param == ParamR || param == ParamF))) {
            // restPoints is left alone here. UpdateSetup calls CountLevels again before the keys
            // are next read, and the budget test above relies on that.
            gSetup.paramLevel[param] += 1;
            gSession.inputWait = 7;
            PlaySound(sndCursor12, PlayBack, 1);
        }
    }
}

} // namespace

// Shared by the slide-in and the settled screen. The background goes first and covers the previous
// frame's adviser.
void DrawSetupMenu() {
    DrawImage(0, 0, imgSetupBack, 0);
    DrawRect(10, 10, 630, 470, MakeColor(130, 130, 20), 0);
    DrawRect(20, 20, 620, 460, MakeColor(220, 100, 50), 0);
    DrawWords(LabelX, StartRowY, MakeColor(235, 200, 200), font24, Say(startRow));

    unsigned int grey = MakeColor(220, 220, 220);
    for (int i = 0; i < 5; ++i) {
        int y = FirstParamY + RowStep * i;
        DrawWords(LabelX, y, grey, font24, Say(paramLabels[i]));
        // One block per level, each 20 px wide with a 5 px gap, running from blue (10, 50, 240) to
        // (190, 170, 60) at level 5.
        for (int j = 0; j < gSetup.paramLevel[i]; ++j)
            DrawRect(BarsX + 25 * j, y, BarsX + 20 + 25 * j, y + 24,
                     MakeColor(10 + 45 * j, 50 + 30 * j, 240 - 45 * j), 1);
    }

    unsigned int green = MakeColor(20, 230, 30);
    PrintfWithFont(RestX, 300, green, WordFont(font24), Say(restLeft),
                   ShowNumber(PointBudget - LevelSum()).text);
    DrawWords(RestX, 285, green, font12, Say(restHeading));
}

// Labels get 145 px, which stops them 5 px short of the level blocks.
const BoxedWords setupTexts[] = {
    Boxed("start row", startRow, {&font24, BarsX - LabelX - 5, 0}),
    Boxed("parameter labels", paramLabels, {&font24, BarsX - LabelX - 5, 0}),
    Boxed("rest points", restLeft, {&font24, FrameRight - RestX, PointBudget}),
    Boxed("rest points heading", restHeading, {&font12, FrameRight - RestX, 0}),
};
const int setupTextsCount = sizeof setupTexts / sizeof setupTexts[0];
const TextBox adviserBox = {&font16, FrameRight - AdviserX, 0};

// playMusicIndex names the tune to play next, so it moves on only after the current one has
// started: 0, 1, 2, then 0 again.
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
            // This loop flips the screen itself and reads no keys, so input waits until the slide
            // is over. x runs from -218 to -28, one 10 px step short of the -18 where DrawSetup
            // puts her.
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
    // A wait of 7 set by ReadKeys drops to 6 in the same pass, so held keys act again seven passes
    // later.
    if (gSession.inputWait == 0) ReadKeys();
    gSession.inputWait -= 1;
    // The wait must rest at exactly 0, since the test above would never pass on a negative count.
    if (gSession.inputWait < 0) gSession.inputWait = 0;
}
