// SPDX-License-Identifier: MIT
// Setup screen: slide-in, budget, story rules and the start of a round.
#include "support/screen_rig.h"
#include "support/test_support.h"

#include "app/main_loop.h"
#include "base/assets.h"
#include "base/session_state.h"
#include "base/setup_state.h"
#include "platform/platform.h"
#include "platform/platform_control.h"
#include "round/round_state.h"
#include "setup/adviser_lines.h"

#include <cmath>
#include <dirent.h>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool Contains(const std::vector<std::string>& lines, const std::string& part) {
    for (const std::string& l : lines)
        if (l.find(part) != std::string::npos) return true;
    return false;
}

class SetupInProcess : public InProcess {
  protected:
    // One pass of the setup screen after its slide-in, with these keys held.
    void Pass(int bits) {
        // A pass can itself leave this screen, for play or the title, so both values are set again
        // before each run. The input guard is not touched here: a caller that wants its keys read
        // must set inputWait to 0 first.
        gSession.screenState = ScreenSetup;
        gSession.screenPage = 1;
        PlatformSetKeys(bits, false);
        RunScreen(ScreenSetup);
    }
};

} // namespace

// The guard stands at 9 after pass 1 and drops by one a pass, so it reaches 0 in pass 10, which
// still ignores the held key. Pass 11 moves the cursor one row, from 100 to 140, and sets a new
// guard of 6.
TEST(SetupScreen, SlidesInAndFirstReadsInputInItsEleventhPass) {
    GameRun run;
    // Pass 0 is the title menu choosing score attack; down is held from then on.
    run.Go("0 R\n1-12 D\n", 13, {1, 10, 11}, {11});
    std::vector<std::string> flips = run.Events("flip");
    // All twenty flips carry pass 1 and the other twelve passes add none, so the slide-in runs as
    // nested frames inside a single pass.
    EXPECT_EQ(flips, std::vector<std::string>(20, "1 flip"));

    zt::Json first = run.Dump(1);
    EXPECT_EQ(first["screenState"].Int(), ScreenSetup);
    EXPECT_EQ(first["screenPage"].Int(), 1);
    EXPECT_EQ(first["inputWait"].Int(), 9);
    // The code holds the five levels as decimal digits, first parameter in front. Five levels of 3
    // spend 15 of the 17 points, which leaves restPoints at 2.
    EXPECT_EQ(first["paramCode"].Int(), 33333);
    EXPECT_EQ(first["restPoints"].Int(), 2);
    EXPECT_EQ(run.Dump(10)["setupCursorY"].Int(), 100);
    zt::Json eleventh = run.Dump(11);
    EXPECT_EQ(eleventh["setupCursorY"].Int(), 140);
    EXPECT_EQ(eleventh["inputWait"].Int(), 6);
    EXPECT_EQ(run.Events("sound"), (std::vector<std::string>{"0 sound media/decide9.wav",
                                                             "11 sound media/cursor31.wav"}));

    // Pass 11 draws before it acts on its keys: its texts still belong to the start row although
    // the dump taken after it has the cursor at 140.
    std::vector<std::string> t = run.Texts(11);
    for (const char* text :
         {"200 100 24 235 200 200  ゲーム開始", "200 140 24 220 220 220 (G)成長力",
          "200 300 24 220 220 220 (S)スピード", "480 300 24 20 230 30 残り 2",
          "480 285 12 20 230 30 RestPoint"})
        EXPECT_TRUE(Contains(t, text)) << text;
    // The adviser speaks about the start row: two lines, no reference line.
    EXPECT_TRUE(Contains(t, std::string("140 370 16 240 240 240 ") + adviserLines[0][0]));
    EXPECT_TRUE(Contains(t, std::string("140 390 16 240 240 240 ") + adviserLines[0][1]));
    EXPECT_FALSE(Contains(t, "140 410 16"));
}

// Each case runs one pass from a state set in full. Points left are worked out before the keys, so
// with 5+5+3+3+1 = 17 spent, left and right together just lower the level: 5 becomes 4, and right
// still finds no point to spend.
TEST_F(SetupInProcess, KeysKeepTheBudgetTheLimitsAndTheStoryRules) {
    enum { U = PadUp, D = PadDown, L = PadLeft, R = PadRight };
    struct Case {
        const char* what;
        int levels[5];
        // The cursor is the row's y: 100 is the start row and 140 to 300 are paramLevel[0] to [4]
        // in steps of 40, so 180 is paramLevel[1] and 260 is paramLevel[3]. Those two refuse to
        // rise at story step 109, while a level above 1 may still fall. A story value of 0 means
        // play outside the story.
        int cursor, story, keys;
        int wantLevels[5];
        // A key that takes effect leaves a guard of 6, even a cursor move stopped at the first or
        // last row. A refused key leaves 0, and backing out to the title leaves 9.
        int wantCursor, wantState, wantWait; // inputWait after the pass
        std::vector<std::string> sounds;
    } cases[] = {
        {"raise",
         {3, 3, 3, 3, 3},
         140,
         0,
         R,
         {4, 3, 3, 3, 3},
         140,
         ScreenSetup,
         6,
         {"sound media/cursor12.wav"}},
        {"no raise with 17 spent",
         {5, 5, 3, 3, 1},
         300,
         0,
         R,
         {5, 5, 3, 3, 1},
         300,
         ScreenSetup,
         0,
         {}},
        {"lower with 17 spent",
         {5, 5, 3, 3, 1},
         140,
         0,
         L,
         {4, 5, 3, 3, 1},
         140,
         ScreenSetup,
         6,
         {"sound media/cursor12.wav"}},
        {"left frees a point too late for right",
         {5, 5, 3, 3, 1},
         140,
         0,
         L | R,
         {4, 5, 3, 3, 1},
         140,
         ScreenSetup,
         6,
         {"sound media/cursor12.wav"}},
        {"not below 1", {1, 1, 1, 1, 1}, 220, 0, L, {1, 1, 1, 1, 1}, 220, ScreenSetup, 0, {}},
        {"not above 5", {5, 1, 1, 1, 1}, 140, 0, R, {5, 1, 1, 1, 1}, 140, ScreenSetup, 0, {}},
        {"up at the top still sounds",
         {3, 3, 3, 3, 3},
         100,
         0,
         U,
         {3, 3, 3, 3, 3},
         100,
         ScreenSetup,
         6,
         {"sound media/cursor31.wav"}},
        {"down at the bottom still sounds",
         {3, 3, 3, 3, 3},
         300,
         0,
         D,
         {3, 3, 3, 3, 3},
         300,
         ScreenSetup,
         6,
         {"sound media/cursor31.wav"}},
        {"up and down in one pass",
         {3, 3, 3, 3, 3},
         180,
         0,
         U | D,
         {3, 3, 3, 3, 3},
         180,
         ScreenSetup,
         6,
         {"sound media/cursor31.wav", "sound media/cursor31.wav"}},
        {"left on start backs out",
         {3, 3, 3, 3, 3},
         100,
         0,
         L,
         {3, 3, 3, 3, 3},
         100,
         ScreenTitle,
         9,
         {"sound media/buuu.wav"}},
        {"left on start in the story",
         {3, 3, 3, 3, 3},
         100,
         40,
         L,
         {3, 3, 3, 3, 3},
         100,
         ScreenSetup,
         0,
         {}},
        {"R stays in match 109",
         {3, 1, 3, 1, 3},
         180,
         109,
         R,
         {3, 1, 3, 1, 3},
         180,
         ScreenSetup,
         0,
         {}},
        {"F stays in match 109",
         {3, 1, 3, 1, 3},
         260,
         109,
         R,
         {3, 1, 3, 1, 3},
         260,
         ScreenSetup,
         0,
         {}},
        {"G rises in match 109",
         {3, 1, 3, 1, 3},
         140,
         109,
         R,
         {4, 1, 3, 1, 3},
         140,
         ScreenSetup,
         6,
         {"sound media/cursor12.wav"}},
        {"R lowers in match 109",
         {3, 2, 3, 1, 3},
         180,
         109,
         L,
         {3, 1, 3, 1, 3},
         180,
         ScreenSetup,
         6,
         {"sound media/cursor12.wav"}},
        {"R rises in other matches",
         {3, 1, 3, 1, 3},
         180,
         108,
         R,
         {3, 2, 3, 1, 3},
         180,
         ScreenSetup,
         6,
         {"sound media/cursor12.wav"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::copy(c.levels, c.levels + 5, gSetup.paramLevel);
        gSetup.setupCursorY = c.cursor;
        gSession.storyStep = c.story;
        gSession.inputWait = 0;
        Pass(c.keys);
        EXPECT_EQ(std::vector<int>(gSetup.paramLevel, gSetup.paramLevel + 5),
                  std::vector<int>(c.wantLevels, c.wantLevels + 5));
        EXPECT_EQ(gSetup.setupCursorY, c.wantCursor);
        EXPECT_EQ(gSession.screenState, c.wantState);
        EXPECT_EQ(gSession.inputWait, c.wantWait);
        EXPECT_EQ(Events(), c.sounds);
    }
    gSession.storyStep = 0;
}

// A pass that finds a guard above 0 lowers it and ignores the keys, also when it lands on 0. A
// guard of 2 therefore costs two whole passes, and the third is the first to raise the level.
TEST_F(SetupInProcess, WaitsOutTheGuardBeforeReadingKeys) {
    gSetup.setupCursorY = 140;
    std::fill(gSetup.paramLevel, gSetup.paramLevel + 5, 3);
    gSession.inputWait = 2;
    Pass(PadRight);
    EXPECT_EQ(gSession.inputWait, 1);
    Pass(PadRight);
    EXPECT_EQ(gSession.inputWait, 0);
    EXPECT_EQ(gSetup.paramLevel[0], 3);
    Pass(PadRight);
    EXPECT_EQ(gSetup.paramLevel[0], 4);
    EXPECT_EQ(gSetup.paramCode, 33333); // worked out before the keys of the pass
    // The raise has just set a new guard, yet code and points are refreshed all the same: levels
    // 4, 3, 3, 3, 3 add up to 16, leaving 1 of 17.
    Pass(0);
    EXPECT_EQ(gSetup.paramCode, 43333);
    EXPECT_EQ(gSetup.restPoints, 1);
}

// Up is handled before right, with no guard between them. Up moves the cursor from 140 to 100, and
// right then finds the start row and begins the round instead of raising the first parameter.
TEST_F(SetupInProcess, UpAndRightOnTheFirstParameterStartInThatPass) {
    std::fill(gSetup.paramLevel, gSetup.paramLevel + 5, 3);
    gSetup.setupCursorY = 140;
    gSession.storyStep = 0;
    gSession.inputWait = 0;
    gSetup.playMusicIndex = 0;
    Pass(PadUp | PadRight);
    EXPECT_EQ(gSession.screenState, ScreenPlay);
    EXPECT_EQ(gSetup.setupCursorY, 100);
    EXPECT_EQ(Events(),
              (std::vector<std::string>{"sound media/cursor31.wav", "sound media/decide9.wav",
                                        "music-stop", "delay 1000", "music media/tamsp07.mid"}));
}

// The cases pin the stat for a level of 1, 3 and 5: growth goes 6, 16, 26, resistance 0.8, 1.0,
// 1.2, and speed 2, 3, 4. Fluidity runs the other way, from 2.0 down to 1.0. The round begins with
// three quarters of its greatest stamina, such as 16.5 of 22.
TEST_F(SetupInProcess, StartsTurnLevelsIntoStatsAndRotateTheTunes) {
    struct Case {
        int levels[5];
        int growth;
        float resistance;
        int staminaMax;
        float stamina, fluidity, speed;
        const char* tune;
    } cases[] = {
        {{1, 1, 1, 1, 1}, 6, 0.8f, 18, 13.5f, 2.0f, 2.0f, "media/tamsp07.mid"},
        {{3, 3, 3, 3, 3}, 16, 1.0f, 22, 16.5f, 1.5f, 3.0f, "media/tamco06.mid"},
        {{5, 1, 5, 5, 1}, 26, 0.8f, 26, 19.5f, 1.0f, 2.0f, "media/tamco01.mid"},
        {{1, 5, 1, 1, 5}, 6, 1.2f, 18, 13.5f, 2.0f, 4.0f, "media/tamsp07.mid"},
    };
    gSetup.playMusicIndex = 0;
    gSession.storyStep = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tune);
        std::copy(c.levels, c.levels + 5, gSetup.paramLevel);
        gSetup.setupCursorY = 100;
        gSession.inputWait = 0;
        Pass(PadRight);
        EXPECT_EQ(gSession.screenState, ScreenPlay);
        EXPECT_EQ(gSession.inputWait, 0);
        EXPECT_EQ(gRound.growthPower, c.growth);
        EXPECT_FLOAT_EQ(gRound.poisonResistance, c.resistance);
        EXPECT_EQ(gRound.staminaMax, c.staminaMax);
        EXPECT_FLOAT_EQ(gRound.amoebaStamina, c.stamina);
        EXPECT_FLOAT_EQ(gRound.amoebaFluidity, c.fluidity);
        EXPECT_FLOAT_EQ(gRound.amoebaSpeed, c.speed);
        EXPECT_STREQ(PlatformCurrentMusic(), c.tune);
    }
    // Three tunes take turns. The fourth start plays the first one again and leaves the index at
    // 1, as four starts are one more than a full turn.
    EXPECT_EQ(gSetup.playMusicIndex, 1);
}

// The pulse moves 6 degrees a pass and repeats after 60. Frame 15 stands at 90 degrees, where red
// nears 220 and green 50; frame 45, at 270 degrees, turns that round to about 180 and 150. Frame
// 75 must look like frame 15.
TEST_F(SetupInProcess, CursorTrianglePulsesEverySixtyPasses) {
    for (unsigned frame : {0u, 15u, 45u, 75u}) {
        gSession.frameCounter = frame;
        gSetup.setupCursorY = 180;
        gSession.inputWait = 3;
        Pass(0);
        double s = std::sin(DegToRad((float)((frame % 60) * 6)));
        uint32_t want =
            (uint32_t)(int)(200 + 20 * s) << 16 | (uint32_t)(int)(100 - 50 * s) << 8 | 50;
        EXPECT_EQ(PlatformBackBuffer()[(180 + 12) * ScreenWidth + 185] & 0xFFFFFF, want) << frame;
    }
    gSession.frameCounter = 0;
}

TEST_F(SetupInProcess, AdviserLinesFitAndQuoteTheReferenceValues) {
    const char* reference[5] = {
        "◆参考数値（最小「6」→「16」→「26」最大）", "◆参考数値（最小「0.8」→「1.0」→「1.2」最大）",
        "◆参考数値（最小「16」→「20」→「24」最大）", "◆参考数値（最小「1.0」→「1.5」→「2.0」最大）",
        "◆参考数値（最小「2」→「3」→「4」最大）"};
    ASSERT_NE(font16, -1);
    for (int row = 0; row < AdviserRows; ++row) {
        SCOPED_TRACE(row);
        EXPECT_STREQ(adviserLines[row][2], row == 0 ? nullptr : reference[row - 1]);
        for (int i = 0; i < 3; ++i) {
            if (!adviserLines[row][i]) continue;
            int w = MeasureTextWithFont(font16, "%s", adviserLines[row][i]);
            EXPECT_GT(w, 0);
            EXPECT_LE(140 + w, ScreenWidth) << adviserLines[row][i];
        }
        // Every row's hint is on screen while the cursor is on it.
        gSetup.setupCursorY = 100 + 40 * row;
        gSession.inputWait = 3;
        // This call empties the store of earlier texts, so that t below holds the lines of this
        // pass alone.
        Texts();
        Pass(0);
        std::vector<std::string> t = Texts();
        EXPECT_TRUE(Contains(t, std::string("140 370 16 240 240 240 ") + adviserLines[row][0]));
        EXPECT_TRUE(Contains(t, std::string("140 390 16 240 240 240 ") + adviserLines[row][1]));
    }
}
