// SPDX-License-Identifier: MIT
// The end screens and the final tally, in-process: the round's figures are set by hand,
// the clock is the headless one, and the screen is read back through the text capture.
#include "support/test_support.h"

#include "app/main_loop.h"
#include "base/assets.h"
#include "base/session_state.h"
#include "base/setup_state.h"
#include "platform/platform.h"
#include "platform/platform_control.h"
#include "records/records.h"
#include "round/round_state.h"
#include "scoring/scoring.h"
#include "story/story_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Text = zt::DrawnText;
using zt::CaptureTexts;
using zt::CaptureTrace;

// Matches whole lines, so "delay 200" is not found inside a longer trace line such as "16 delay
// 2000".
bool Contains(const std::vector<std::string>& lines, const std::string& line) {
    for (const std::string& l : lines)
        if (l == line) return true;
    return false;
}

// The back buffer is stored row by row, so the index is y * ScreenWidth + x. The mask drops the
// top byte, which leaves a plain 0xRRGGBB value to compare with the pose colours. The coordinates
// are not checked, so callers must stay inside the screen.
uint32_t PixelAt(int x, int y) {
    return PlatformBackBuffer()[y * ScreenWidth + x] & 0xFFFFFF;
}

// Distinct solid pictures stand in for the assistant's verdict poses, so the pixel at a
// corner of the pose's box tells which one was drawn.
constexpr uint32_t OutOfRankingPose = 0xC81E1E, TopFivePose = 0x1EC81E;

// The game is started once for the suite, and SetUp puts the round's figures back before each
// test. Tests that loop over whole endings call SetUp themselves, because a frame that leaves the
// end screen changes the session and the records.
class EndScreens : public ::testing::Test {
  protected:
    // Static because the suite-wide setup has no fixture object to store it in. It owns the folder
    // that holds the game's files and the two pose pictures until the suite ends.
    static std::unique_ptr<zt::TempDir> dir;

    // Makes a picture by filling the screen, saving the frame and loading the file back as an
    // image handle. The colour is split into bytes for MakeColor: 0xC81E1E becomes 200, 30, 30.
    static int SolidPicture(uint32_t rgb, const std::string& file) {
        ClearScreen();
        DrawRect(0, 0, ScreenWidth, ScreenHeight, MakeColor(rgb >> 16, (rgb >> 8) & 255, rgb & 255),
                 1);
        PlatformSaveFrame((*dir / file).c_str());
        return LoadImage((*dir / file).c_str());
    }

    // The folder must exist before the game starts in it, and the game must be running before
    // SolidPicture can draw. The pose handles are globals, so the replacements serve all tests of
    // the suite.
    static void SetUpTestSuite() {
        dir = std::make_unique<zt::TempDir>();
        zt::StartGameIn(*dir, 5);
        imgWA43up = SolidPicture(OutOfRankingPose, "out.png");
        imgWA32up = SolidPicture(TopFivePose, "top.png");
    }

    // Media ends first, while the folder it was started in still exists; only then is the folder
    // released.
    static void TearDownTestSuite() {
        EndMedia();
        dir.reset();
    }

    // The defaults describe a wiped-out round outside the story, with every kind of bonus earned.
    // The score counts tens of points. Score file and match result are set afresh too, so that one
    // test's ranking entry or verdict does not reach the next.
    void SetUp() override {
        ResetForNextRound();
        ReadScoreFile();
        gRound.amoebaAlive = 0;
        gSession.storyStep = 0;
        gStory.matchResult = 0;
        gStory.opponentScore = 0;
        gRound.score = 123456;
        gRound.eatenCount = 1500;
        gRound.maxCombo = 800;
        gRound.maxFrameAverage = 12;
        gRound.roundEndReason = 2;
        gRound.roundFrames = 2000;
        gSession.screenState = ScreenNiceGame;
    }

    // The round ended `ms` milliseconds ago.
    static void EndedAgo(int ms) { gSession.inputWait = NowMillis() - ms; }

    // Runs one step and one draw of the tally at a chosen age of the ending. The screen is cleared
    // first, or a pose left by an earlier call could be read back by PoseDrawn as if it were new.
    // The step comes before the draw so that the texts show the state of that same moment.
    static std::vector<Text> Tally(int ms) {
        EndedAgo(ms);
        ClearScreen();
        return CaptureTexts([] {
            StepFinalTally();
            DrawFinalTally();
        });
    }

    // The six bonus lines, by their rows.
    static std::vector<std::string> BonusLines(const std::vector<Text>& texts) {
        // Both ends of the row range count. The total's heading and number, at rows 60 and 90,
        // fall outside it, so the result can be compared with the bonus lines alone, in the order
        // they were drawn.
        std::vector<std::string> out;
        for (const Text& t : texts)
            if (t.y >= 240 && t.y <= 365) out.push_back(t.text);
        return out;
    }

    static uint32_t PoseDrawn() {
        uint32_t p = PixelAt(630, 470);
        return p == OutOfRankingPose || p == TopFivePose ? p : 0;
    }
};

// A static data member that is only declared in the class needs this one definition to link.
std::unique_ptr<zt::TempDir> EndScreens::dir;

// These are in tens of points, like the score, while the lines below print whole points. Samples
// is 1500 * 20000 = 30,000,000 tens, or 300,000,000 points, which the screen writes as 30000万. All
// six together make 764,000,000, well inside 32 bits.
const uint32_t Samples = 1500 * 20000, Combo = 800 * 20000, FrameAvg = 12 * 10000000,
               TimeLeft = 124 * 2000000, Clear = 50000000, WipeOut = 300000000;
const char* const SampleLine = "サンプル数 1500 x２０万 = 30000万";
const char* const ComboLine = "Max-Combo 800 x２０万 = 16000万";
const char* const FrameAvgLine = "Max-Frame avg 12 x１億 = 12億";
const char* const TimeLine = "残り時間 124 x２千万 = 248千万";
const char* const ClearLine = "Clear Bonus ５億";
const char* const WipeOutLine = "Wipe out Bonus ３０億";

// The cases sit on both sides of the limits: nothing at 1000 ms, the first line at 1001, and one
// more line after each further 500 ms. The bonus column grows with the lines, so the final score
// must count just what is on screen.
TEST_F(EndScreens, BonusLinesComeOneByOneAndAddUpOnlyOnce) {
    struct Case {
        int ms;
        std::vector<std::string> lines;
        uint32_t bonus;
    } cases[] = {
        {0, {}, 0},
        {1000, {}, 0},
        {1001, {SampleLine}, Samples},
        {1500, {SampleLine}, Samples},
        {1501, {SampleLine, ComboLine}, Samples + Combo},
        {2001, {SampleLine, ComboLine, FrameAvgLine}, Samples + Combo + FrameAvg},
        {2501,
         {SampleLine, ComboLine, FrameAvgLine, TimeLine},
         Samples + Combo + FrameAvg + TimeLeft},
        {3001,
         {SampleLine, ComboLine, FrameAvgLine, TimeLine, ClearLine},
         Samples + Combo + FrameAvg + TimeLeft + Clear},
        {3501,
         {SampleLine, ComboLine, FrameAvgLine, TimeLine, ClearLine, WipeOutLine},
         Samples + Combo + FrameAvg + TimeLeft + Clear + WipeOut},
        {60000,
         {SampleLine, ComboLine, FrameAvgLine, TimeLine, ClearLine, WipeOutLine},
         Samples + Combo + FrameAvg + TimeLeft + Clear + WipeOut},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ms);
        // Twice at the same moment: the tally starts again from the score every call.
        Tally(c.ms);
        // Only this second call is compared. If the bonuses were added to the previous final
        // score, the first call's share would show up here as an excess.
        std::vector<Text> texts = Tally(c.ms);
        EXPECT_EQ(BonusLines(texts), c.lines);
        EXPECT_EQ(gRound.finalScore, gRound.score + c.bonus);
        for (const Text& t : texts) {
            // In the 60000 ms case the total is on screen as well, above row 240, in another size
            // and colour.
            if (t.y < 240) continue;
            EXPECT_EQ(t.size, 18);
            EXPECT_EQ((std::vector<int>{t.r, t.g, t.b}), (std::vector<int>{240, 150, 20}));
            // Bonus lines are centred on x 310. The half width is cut to a whole number, as in the
            // drawing.
            EXPECT_EQ(t.x, 310 - MeasureTextWithFont(font18, "%s", t.text.c_str()) / 2);
        }
    }
}

// Reason 0 is drying up, 1 time over and 2 a wipe-out. The time figures fit (3999 - frames) / 16
// rounded down: 2000 frames give 124, 16 give 248 and 3999 give 0. Step 83 doubles the wipe-out
// bonus to 600,000,000 tens; its neighbour 82 shows that the doubling belongs to that step alone.
TEST_F(EndScreens, EachEndingEarnsItsOwnBonuses) {
    struct Case {
        const char* name;
        int reason, frames, step;
        std::vector<std::string> lines;
        uint32_t bonus;
    } cases[] = {
        // Even with every bacterium gone, drying up earns no clear bonus.
        {"dried up", 0, 1234, 0, {SampleLine, ComboLine, FrameAvgLine}, Samples + Combo + FrameAvg},
        {"time over",
         1,
         3999,
         0,
         {SampleLine, ComboLine, FrameAvgLine, "残り時間 0 x２千万 = 0千万", ClearLine},
         Samples + Combo + FrameAvg + Clear},
        {"wiped out",
         2,
         2000,
         0,
         {SampleLine, ComboLine, FrameAvgLine, TimeLine, ClearLine, WipeOutLine},
         Samples + Combo + FrameAvg + TimeLeft + Clear + WipeOut},
        {"wiped out early",
         2,
         16,
         0,
         {SampleLine, ComboLine, FrameAvgLine, "残り時間 248 x２千万 = 496千万", ClearLine,
          WipeOutLine},
         Samples + Combo + FrameAvg + 248 * 2000000 + Clear + WipeOut},
        {"wiped out in the doubling match",
         2,
         2000,
         83,
         {SampleLine, ComboLine, FrameAvgLine, TimeLine, ClearLine, "Wipe out Bonus ６０億"},
         Samples + Combo + FrameAvg + TimeLeft + Clear + 600000000},
        {"wiped out in another match",
         2,
         2000,
         82,
         {SampleLine, ComboLine, FrameAvgLine, TimeLine, ClearLine, WipeOutLine},
         Samples + Combo + FrameAvg + TimeLeft + Clear + WipeOut},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gRound.roundEndReason = c.reason;
        gRound.roundFrames = c.frames;
        gSession.storyStep = c.step;
        gRound.bacteriaAlive = 0;
        // At 4001 ms the last bonus, due after 3500, has been counted, so a missing line means it
        // was not earned rather than still to come.
        EXPECT_EQ(BonusLines(Tally(4001)), c.lines);
        EXPECT_EQ(gRound.finalScore, gRound.score + c.bonus);
    }
}

// With the counts at zero and reason 0 no bonus adds anything, so the total is the score itself.
// Read as a signed 32-bit number, 3,000,000,000 would be negative; with the final zero added, the
// screen must show 30000000000.
TEST_F(EndScreens, TotalAppearsAfterFourSecondsAndNeverShowsNegative) {
    gRound.roundEndReason = 0;
    gRound.eatenCount = gRound.maxCombo = gRound.maxFrameAverage = 0;
    gRound.score = 3000000000u; // above 2^31 tens of points
    for (const Text& t : Tally(4000)) EXPECT_GE(t.y, 240) << t.text;

    std::vector<Text> texts = Tally(4001);
    // Three bonus lines are still drawn although each is worth nothing, so the heading and the
    // number are texts 3 and 4. The assertion stops the test before those indexes could run past
    // the end.
    ASSERT_EQ(texts.size(), 5u);
    EXPECT_EQ(texts[3].text, "《TOTAL SCORE》");
    EXPECT_EQ(texts[3].y, 60);
    EXPECT_EQ(texts[4].text, "30000000000");
    EXPECT_EQ(texts[4].y, 90);
    for (int i : {3, 4}) {
        EXPECT_EQ(texts[i].size, 24);
        EXPECT_EQ((std::vector<int>{texts[i].r, texts[i].g, texts[i].b}),
                  (std::vector<int>{240, 100, 120}));
    }
}

// The final score is compared with the tenth and the fifth place of the ranking: below the tenth
// gives one pose, above the fifth the other, and both comparisons are strict. With the bonuses at
// zero, the score set here is the total being judged.
TEST_F(EndScreens, ScoreAttackVerdictAgainstTheRanking) {
    gRound.roundEndReason = 0;
    gRound.eatenCount = gRound.maxCombo = gRound.maxFrameAverage = 0;
    // The case totals are built around these two entries. If the default table differs, the test
    // stops here instead of reporting wrong poses.
    ASSERT_EQ(gRecords.ranking[9].score, 450000000u);
    ASSERT_EQ(gRecords.ranking[4].score, 700000000u);
    struct Case {
        int ms;
        uint32_t total, pose;
    } cases[] = {
        {4001, 449999999u, OutOfRankingPose},
        {4001, 450000000u, 0}, // equal to the tenth: no pose either way
        {4001, 700000000u, 0}, // equal to the fifth
        {4001, 700000001u, TopFivePose},
        {4001, 3000000000u, TopFivePose}, // unsigned: far above, not below
        {4000, 100u, 0},                  // the verdict waits for the total
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.total);
        gRound.score = c.total;
        Tally(c.ms);
        EXPECT_EQ(PoseDrawn(), c.pose);
    }
}

// A nonzero story step makes the opponent's score the measure instead of the ranking. One opponent
// unit is 10,000,000 tens of points, so 50 units are 500,000,000 and the big win starts above 70
// units, or 700,000,000.
TEST_F(EndScreens, StoryVerdictDecidesTheMatch) {
    gRound.roundEndReason = 0;
    gRound.eatenCount = gRound.maxCombo = gRound.maxFrameAverage = 0;
    gSession.storyStep = 40;
    gStory.opponentScore = 50; // 500000000 tens of points
    struct Case {
        int ms;
        uint32_t total;
        int result;
        uint32_t pose;
    } cases[] = {
        {4001, 499999999u, -1, OutOfRankingPose},
        {4001, 500000000u, 0, 0}, // a tie is a win
        {4001, 700000000u, 0, 0}, // exactly 20 units above: a plain win
        {4001, 700000001u, 1, TopFivePose},
        {4000, 1u, 0, 0}, // not decided before the total shows
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.total);
        gRound.score = c.total;
        // SetUp does not run between the cases, so the last verdict is cleared here; otherwise the
        // final case would keep the 1 of the case before it.
        gStory.matchResult = 0;
        Tally(c.ms);
        EXPECT_EQ(gStory.matchResult, c.result);
        EXPECT_EQ(PoseDrawn(), c.pose);
    }
}

// Both end screens must behave alike: a key held at exactly 5000 ms does nothing, and the same key
// one millisecond later enters the score and opens the ranking.
TEST_F(EndScreens, ScoreAttackLeavesForTheRankingOnlyAfterFiveSeconds) {
    for (int screen : {ScreenDryUp, ScreenNiceGame}) {
        // The first screen's pass puts a score into the ranking and sets newRank, so the second
        // needs the starting state again.
        SetUp();
        gSession.screenState = screen;
        gRound.roundEndReason = 0;
        gRound.eatenCount = gRound.maxCombo = gRound.maxFrameAverage = 0;
        gRound.score = 800000001u; // just above rank 3 of the default table
        gSetup.paramCode = 25334;
        int state = gSession.screenState;
        PlatformSetKeys(PadUp, false);
        EndedAgo(5000);
        std::vector<std::string> trace = CaptureTrace([screen] { RunScreen(screen); });
        EXPECT_EQ(gSession.screenState, state);
        // The table has ten places; 11 is the value newRank holds while no score has been entered.
        EXPECT_EQ(gRecords.newRank, 11);
        EXPECT_FALSE(Contains(trace, "delay 200"));

        // The clock moves on by one millisecond between the frames.
        Delay(1);
        // Delay moved the headless clock, so this frame sees the ending 5001 ms ago. The key is
        // still held from before.
        trace = CaptureTrace([screen] { RunScreen(screen); });
        PlatformSetKeys(0, false);
        EXPECT_EQ(gSession.screenState, ScreenRanking);
        EXPECT_EQ(gRecords.newRank, 3);
        EXPECT_EQ(gRecords.ranking[2].score, 800000001u);
        EXPECT_EQ(gRecords.ranking[2].paramCode, 25334);
        // During the end screens inputWait holds the time the round ended. On leaving it must
        // become a small count of passes again, as the next screen reads it.
        EXPECT_EQ(gSession.inputWait, 10);
        // The wait comes before the ranking's loop starts.
        auto delay = std::find(trace.begin(), trace.end(), "delay 200");
        // The search starts at the delay, so a loop started earlier does not count. If the delay
        // is missing, it starts at the end and fails too.
        EXPECT_NE(std::find(delay, trace.end(), "sound-loop media/loop2.mp3"), trace.end());
    }
}

// Ninety seconds is far beyond the limit, so time alone must not leave the screen or enter a
// score.
TEST_F(EndScreens, NoKeyNoLeaving) {
    PlatformSetKeys(0, false);
    EndedAgo(90000);
    RunScreen(ScreenNiceGame);
    EXPECT_EQ(gSession.screenState, ScreenNiceGame);
    EXPECT_EQ(gRecords.newRank, 11);
}

// Leaving moves the story on by one step, won or lost. A win adds the match result, the continues
// left and 1 to the story total: a big win with one continue gives 1 + 1 + 1 = 3. A loss adds
// nothing.
TEST_F(EndScreens, StoryLeavesBackToTheStory) {
    struct Case {
        int step, opponent, continues;
        uint32_t total;
        int nextStep, totalGain;
        const char* music;
    } cases[] = {
        {40, 50, 2, 499999999u, 41, 0, "media/tamco05.mid"}, // lost: no award
        {40, 50, 2, 500000000u, 41, 3, "media/tamco05.mid"}, // won: 0 + continues + 1
        {40, 50, 1, 900000000u, 41, 3, "media/tamco05.mid"}, // won big: 1 + continues + 1
        {139, 50, 3, 600000000u, 140, 4, "media/tamco02.mid"},
        {160, 50, 0, 600000000u, 161, 1, "media/tamco02.mid"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        SetUp();
        gRound.roundEndReason = 0;
        gRound.eatenCount = gRound.maxCombo = gRound.maxFrameAverage = 0;
        gSession.storyStep = c.step;
        gStory.opponentScore = c.opponent;
        gSession.continuesLeft = c.continues;
        // Starting from 7 rather than 0 shows that the award is added to the total and does not
        // replace it.
        gSession.storyTotal = 7;
        gRound.score = c.total;
        PlatformSetKeys(PadLeft, false);
        EndedAgo(5001);
        RunScreen(ScreenNiceGame);
        PlatformSetKeys(0, false);
        EXPECT_EQ(gSession.screenState, ScreenStory);
        EXPECT_EQ(gSession.storyStep, c.nextStep);
        EXPECT_EQ(gSession.storyTotal, 7 + c.totalGain);
        EXPECT_EQ(gSession.inputWait, 10);
        EXPECT_EQ(gRecords.newRank, 11); // the story never enters the ranking
        ASSERT_NE(PlatformCurrentMusic(), nullptr);
        EXPECT_STREQ(PlatformCurrentMusic(), c.music);
    }
}

// Both words share a middle line: 120 + 100 / 2 and 134 + 72 / 2 are both 170. Centred on 310 and
// ending by 490, a word may be about 360 pixels wide.
TEST_F(EndScreens, ResultWordOverTheTallyEndsShortOfTheAssistantsFace) {
    struct Case {
        void (*handler)();
        int state;
        const char* word;
        int r, g, b;
        int size, y; // a word as wide as "NICE GAME" is set smaller on the same middle line
    } cases[] = {
        {[] { RunScreen(ScreenDryUp); }, ScreenDryUp, "DRY UP!", 220, 20, 30, 100, 120},
        {[] { RunScreen(ScreenNiceGame); }, ScreenNiceGame, "NICE GAME", 20, 20, 220, 72, 134},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        gSession.screenState = c.state;
        // Late enough for the total to be on screen and too early for the screen to be left, so
        // the word is tested over the full tally.
        EndedAgo(4500);
        std::vector<Text> texts = CaptureTexts(c.handler);
        ASSERT_FALSE(texts.empty());
        // The word is drawn after the tally, so it is the last text captured and lies on top.
        const Text& w = texts.back();
        EXPECT_EQ(w.text, c.word);
        EXPECT_EQ(w.y, c.y);
        EXPECT_EQ(w.size, c.size);
        const int width = MeasureTextWithFont(c.size == 100 ? font100 : font72, "%s", c.word);
        EXPECT_EQ(w.x, 310 - width / 2);
        EXPECT_LE(w.x + width, 490) << "the assistant's face begins there";
        EXPECT_EQ((std::vector<int>{w.r, w.g, w.b}), (std::vector<int>{c.r, c.g, c.b}));
    }
}

} // namespace
