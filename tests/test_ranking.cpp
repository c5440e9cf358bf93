// SPDX-License-Identifier: MIT
// Ranking insertion, the name entry and the ranking screen, in-process: the globals are set
// by hand, keys come through the headless pad, the screen is read back as text.
#include "support/test_support.h"

#include "app/main_loop.h"
#include "base/assets.h"
#include "base/session_state.h"
#include "base/setup_state.h"
#include "platform/platform.h"
#include "platform/platform_control.h"
#include "records/records.h"
#include "round/round_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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
using zt::TextAt;

// Codes are cut down to one char apiece, so Dot (165) turns negative where char is signed. Tests
// with a Dot in the name compare the raw element with it, or skip that letter with substr.
std::string Name(const RankEntry& e) {
    return {(char)e.name[0], (char)e.name[1], (char)e.name[2]};
}

// The code does not follow 'Z' (90), so stepping a letter has to jump: 90 to 165 to 65 going up,
// and back the same way going down.
const int Dot = 165; // the middle dot after Z

// One pass of the name entry as the ranking screen runs it: the keys, then the letters.
void StepAndDrawNameEntry() {
    // Keys come before drawing, so a letter or position changed by a key already shows in the same
    // pass; the blinking test relies on that.
    StepNameEntry();
    DrawNameEntry();
}

// Runs the ranking code on the real globals. The media and the temporary directory are started
// once for the suite, while SetUp puts the globals back for every test. Tests with a table of
// cases call SetUp again per case, because an insertion moves rows and would spoil the next case.
class Ranking : public ::testing::Test {
  protected:
    static std::unique_ptr<zt::TempDir> dir;

    static void SetUpTestSuite() {
        dir = std::make_unique<zt::TempDir>();
        zt::StartGameIn(*dir, 9);
    }

    // The media ends first, while the directory the game was started in still exists; resetting
    // the pointer then destroys it.
    static void TearDownTestSuite() {
        EndMedia();
        dir.reset();
    }

    // A fresh run: the default table, nothing entered yet.
    void SetUp() override {
        // With the file gone, ReadScoreFile falls back to the default table. On the first test
        // there may be nothing to remove, so the result of unlink is ignored.
        unlink("score.zts");
        ReadScoreFile();
        ResetForNextRound();
        // 11 means no earlier entry to take a name from. ResetForNextRound keeps this value, so
        // without this line a name typed in one test would turn up in the next one.
        gRecords.lastRank = 11;
        gSession.storyStep = 0;
        gSetup.paramCode = 34334;
        gSession.frameCounter = 0;
        PlatformSetKeys(0, false);
        gSession.screenState = ScreenRanking;
    }

    void TearDown() override { PlatformSetKeys(0, false); }

    // A round ended with `total` and its end screen was left.
    static void Enter(uint32_t total, int code = 34334) {
        // InsertRanking takes no arguments: it reads the score and the code from these globals.
        // The code stays changed afterwards until SetUp puts 34334 back.
        gRound.finalScore = total;
        gSetup.paramCode = code;
        InsertRanking();
    }

    // One frame of the ranking screen with `keys` held.
    static std::vector<std::string> Frame(int keys) {
        // The keys are set before the capture, so the returned trace holds just what this frame
        // did. RunScreen is given the ranking screen outright, whatever screenState says, so loops
        // that wait for the screen to be left must check screenState themselves.
        PlatformSetKeys(keys, false);
        std::vector<std::string> trace = CaptureTrace([] { RunScreen(ScreenRanking); });
        // Advanced by hand, because the screen is run directly here; the blinking colour depends
        // on this counter.
        gSession.frameCounter += 1;
        return trace;
    }
};

std::unique_ptr<zt::TempDir> Ranking::dir;

// A result must beat a row to be placed above it. 500000000 equals the default rank 9 (900000000 -
// 8 * 50000000), so it lands at 10; one point more takes rank 9. Rank 11 stands for not entered.
TEST_F(Ranking, ResultIsFiledBelowEqualScores) {
    // The default table holds 900000000 for rank 1 down to 450000000 for rank 10, named
    // ZZZ down to QQQ.
    struct Case {
        uint32_t total;
        int rank;
    } cases[] = {
        {0u, 11},         {450000000u, 11}, // equal to the tenth: not in
        {450000001u, 10}, {500000000u, 10},
        {500000001u, 9},  {900000000u, 2},  // equal to the first: below it
        {900000001u, 1},  {3000000000u, 1}, // above 2^31 still beats them all
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.total);
        SetUp();
        // Both start with values that Enter must overwrite, so the checks on them below cannot
        // pass by accident.
        gSession.screenPage = 1;
        gSession.inputWait = 0;
        Enter(c.total, 52415);
        EXPECT_EQ(gRecords.newRank, c.rank);
        EXPECT_EQ(gSession.inputWait, 10);
        EXPECT_EQ(gSession.screenPage, 0);
        // Positions 1 to 3 are the letters; 4 is past the last one, so a result that did not enter
        // leaves nothing to edit.
        EXPECT_EQ(gRecords.namePos, c.rank == 11 ? 4 : 1);
        EXPECT_EQ(gRecords.lastRank, c.rank);
        for (int i = 0; i < 10; ++i) {
            SCOPED_TRACE(i);
            if (i == c.rank - 1) {
                EXPECT_EQ(gRecords.ranking[i].score, c.total);
                EXPECT_EQ(Name(gRecords.ranking[i]), "ABC");
                EXPECT_EQ(gRecords.ranking[i].paramCode, 52415);
                continue;
            }
            // Traced for rank 9: index 7 keeps its old row 7, index 8 is the new entry, and index
            // 9 holds old row 8, with 500000000 and 'R' (90 - 8). Old row 9 has dropped off the
            // table.
            int old = i < c.rank - 1 ? i : i - 1; // entries below move down by one
            EXPECT_EQ(gRecords.ranking[i].score, 900000000u - 50000000u * old);
            EXPECT_EQ(gRecords.ranking[i].name[0], 90 - old);
            EXPECT_EQ(gRecords.ranking[i].paramCode, 34334);
        }
    }
}

TEST_F(Ranking, NextEntryOfTheRunStartsWithTheNameTypedLast) {
    // One point above the default rank 7, which holds 600000000.
    Enter(600000001u); // rank 7
    ASSERT_EQ(gRecords.newRank, 7);
    EXPECT_EQ(Name(gRecords.ranking[6]), "ABC");
    // Written straight into the row, as the name entry would leave it.
    gRecords.ranking[6].name[0] = 'K';
    gRecords.ranking[6].name[1] = Dot;
    gRecords.ranking[6].name[2] = 'I';
    ResetForNextRound(); // the ranking screen was left

    Enter(100u); // not in: the remembered entry stays
    EXPECT_EQ(gRecords.lastRank, 7);
    ResetForNextRound();

    // The name must come from the row lastRank pointed at before the shift. Once everything has
    // moved down, index 6 holds the default row that was rank 6, and the typed name is at index 7.
    Enter(950000000u); // rank 1, pushing the named entry down to rank 8
    ASSERT_EQ(gRecords.newRank, 1);
    EXPECT_EQ(gRecords.ranking[0].name[0], 'K');
    EXPECT_EQ(gRecords.ranking[0].name[1], Dot);
    EXPECT_EQ(gRecords.ranking[0].name[2], 'I');
    EXPECT_EQ(gRecords.ranking[7].name[1], Dot);
    EXPECT_EQ(gRecords.lastRank, 1);
}

TEST_F(Ranking, LettersCycleThroughTheMiddleDot) {
    struct Case {
        int pos, letter, keys, expected;
    } cases[] = {
        {1, 'Z', PadUp, Dot},           {1, Dot, PadUp, 'A'}, {1, 'A', PadDown, Dot},
        {1, Dot, PadDown, 'Z'},         {2, 'M', PadUp, 'N'}, {3, 'B', PadDown, 'A'},
        {2, 'Q', PadUp | PadDown, 'Q'}, // both held: up, then down on the result
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.letter);
        SetUp();
        Enter(800000001u); // rank 3
        // The position counts from 1 and the name array from 0, hence the - 1 wherever the letter
        // is reached.
        gRecords.namePos = c.pos;
        // Enter leaves the key guard up; clearing it lets the key act in this very pass, which
        // then raises the guard to 7 again.
        gRecords.nameInputWait = 0;
        gRecords.ranking[2].name[c.pos - 1] = c.letter;
        PlatformSetKeys(c.keys, false);
        std::vector<std::string> trace = CaptureTrace(StepAndDrawNameEntry);
        EXPECT_EQ(gRecords.ranking[2].name[c.pos - 1], c.expected);
        EXPECT_EQ(gRecords.namePos, c.pos);
        EXPECT_EQ(gRecords.nameInputWait, 7);
        ASSERT_FALSE(trace.empty());
        EXPECT_EQ(trace[0], "sound media/cursor31.wav");
    }
}

TEST_F(Ranking, KeysRepeatEverySevenFramesEvenWhenLeftGoesNowhere) {
    Enter(800000001u);
    gRecords.nameInputWait = 0;
    // Left at the first letter moves nothing but still sounds and raises the guard to 7. That
    // makes this frame 0 of the count below: Up, held throughout, acts at frames 7 and 14, taking
    // 'A' to 'B' and then 'C'.
    std::vector<std::string> trace = Frame(PadLeft);
    EXPECT_EQ(gRecords.namePos, 1);
    EXPECT_EQ(trace, std::vector<std::string>{"sound media/cursor31.wav"});
    std::vector<int> changes;
    for (int frame = 1; frame <= 14; ++frame) {
        int before = gRecords.ranking[2].name[0];
        Frame(PadUp);
        if (gRecords.ranking[2].name[0] != before) changes.push_back(frame);
    }
    EXPECT_EQ(changes, (std::vector<int>{7, 14}));
    EXPECT_EQ(Name(gRecords.ranking[2]), "CBC");
    EXPECT_EQ(gSession.screenState, ScreenRanking); // keys only edit the name meanwhile
}

TEST_F(Ranking, EditedLetterBlinksTheOthersStayPlain) {
    Enter(800000001u);
    gRecords.nameInputWait = 3;
    gRecords.namePos = 2;
    struct Case {
        unsigned int frame;
        // Green falls and blue rises by 5 a frame, starting over every 30 frames. Frame 29 gives
        // 200 - 145 = 55 and 50 + 145 = 195; frame 31 counts as 1 and gives 195 and 55.
        std::vector<int> blink;
    } cases[] = {{0, {250, 200, 50}}, {29, {250, 55, 195}}, {31, {250, 195, 55}}};
    for (const Case& c : cases) {
        gSession.frameCounter = c.frame;
        std::vector<Text> texts = CaptureTexts(StepAndDrawNameEntry);
        ASSERT_EQ(texts.size(), 3u);
        for (int j = 0; j < 3; ++j) {
            // While being edited the letters are three separate texts, 15 pixels apart. The height
            // 160 is the row of rank 3: 100 + 30 * 2.
            EXPECT_EQ(texts[j].x, 325 + 15 * j);
            EXPECT_EQ(texts[j].y, 160);
            EXPECT_EQ(texts[j].size, 22);
            EXPECT_EQ(texts[j].text, std::string(1, "ABC"[j]));
        }
        EXPECT_EQ(texts[0].Rgb(), (std::vector<int>{230, 230, 230}));
        EXPECT_EQ(texts[1].Rgb(), c.blink);
        EXPECT_EQ(texts[2].Rgb(), (std::vector<int>{230, 230, 230}));
    }
    // Moving on leaves the passed letter plain again.
    gRecords.nameInputWait = 0;
    PlatformSetKeys(PadRight, false);
    std::vector<Text> texts = CaptureTexts(StepAndDrawNameEntry);
    EXPECT_EQ(gRecords.namePos, 3);
    EXPECT_EQ(texts[1].Rgb(), (std::vector<int>{230, 230, 230}));
    // The counter still stands at 31, where the blink colour is {250, 195, 55}, so the letter
    // under the cursor cannot be mistaken for a plain one.
    EXPECT_NE(texts[2].Rgb(), (std::vector<int>{230, 230, 230}));
}

TEST_F(Ranking, NameTypedThenLeavingSavesTheTable) {
    Enter(900000001u, 15551); // rank 1
    // Down on A, right, up twice on B, right, right on the third letter.
    struct Step {
        // Seven idle frames after every press let the guard run out, so the next press is taken.
        // Down turns 'A' into the dot, and two Ups turn 'B' into 'D'.
        int keys, frames;
    } script[] = {{0, 7}, // the entry opens with the guard up
                  {PadDown, 1}, {0, 7},     {PadRight, 1}, {0, 7},        {PadUp, 1},
                  {0, 7},       {PadUp, 1}, {0, 7},        {PadRight, 1}, {0, 7}};
    for (const Step& s : script)
        for (int i = 0; i < s.frames; ++i) Frame(s.keys);
    ASSERT_EQ(gRecords.namePos, 3);
    std::vector<std::string> trace = Frame(PadRight);
    EXPECT_EQ(gRecords.namePos, 4);
    EXPECT_EQ(gRecords.ranking[0].name[0], Dot);
    EXPECT_EQ(gRecords.ranking[0].name[1], 'D');
    EXPECT_EQ(gRecords.ranking[0].name[2], 'C');
    EXPECT_EQ(trace, (std::vector<std::string>{"sound media/cursor31.wav",
                                               "sound media/decide9.wav", "delay 100"}));
    // The key still held cannot leave before the guard has run out.
    int framesToLeave = 0;
    // Nine frames, against ten in LeavingWithoutAnEntry, because the frame that finished the name
    // already counts towards the wait. The limit of 30 ends the loop should the screen never be
    // left.
    while (gSession.screenState == ScreenRanking && framesToLeave < 30) {
        trace = Frame(PadRight);
        framesToLeave += 1;
    }
    EXPECT_EQ(framesToLeave, 9);
    EXPECT_EQ(trace, (std::vector<std::string>{
                         "sound media/cursor31.wav", "sound-stop media/loop2.mp3",
                         "music media/tamsp12.mid", "delay 100", "write score.zts"}));
    EXPECT_EQ(gSession.screenState, ScreenTitle);
    // The guard is up again on the title screen, so the key still held does not act there at once.
    EXPECT_EQ(gSession.inputWait, 10);
    EXPECT_EQ(gRecords.newRank, 11);
    EXPECT_EQ(gRecords.namePos, 4);

    // The table in memory is wiped first, so the values checked below must have come from the
    // file.
    for (RankEntry& e : gRecords.ranking) e = RankEntry{};
    ReadScoreFile();
    EXPECT_EQ(gRecords.ranking[0].score, 900000001u);
    EXPECT_EQ(gRecords.ranking[0].name[0], Dot);
    EXPECT_EQ(Name(gRecords.ranking[0]).substr(1), "DC");
    EXPECT_EQ(gRecords.ranking[0].paramCode, 15551);
    EXPECT_EQ(Name(gRecords.ranking[1]), "ZZZ");
    // The new first row pushed the rest down: the old rank 9 (RRR) is now last and QQQ is gone.
    EXPECT_EQ(Name(gRecords.ranking[9]), "RRR");
}

TEST_F(Ranking, LeavingWithoutAnEntry) {
    struct Case {
        int page;
        std::vector<std::string> trace;
    } cases[] = {
        // From a round that did not enter: the title tune replaces the ranking's loop.
        {0,
         {"sound media/cursor31.wav", "sound-stop media/loop2.mp3", "music media/tamsp12.mid",
          "delay 100", "write score.zts"}},
        // Viewed from the title or the story: the music playing goes on.
        {1, {"sound media/cursor31.wav", "delay 100", "write score.zts"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        SetUp();
        Enter(5u);
        // Set after Enter, because InsertRanking puts the page back to 0. The page decides whether
        // leaving swaps the music.
        gSession.screenPage = c.page;
        std::vector<std::string> trace;
        int frames = 0;
        while (gSession.screenState == ScreenRanking && frames < 30) {
            trace = Frame(PadDown);
            frames += 1;
        }
        EXPECT_EQ(frames, 10);
        EXPECT_EQ(trace, c.trace);
        EXPECT_TRUE(zt::FileExists("score.zts"));
    }
}

TEST_F(Ranking, DefaultTableLayoutAndTitles) {
    std::vector<Text> texts = CaptureTexts(DrawRankingTable);
    // TextAt finds a text by its exact position, so the centring has to be computed here with the
    // same font and the same whole-number halving.
    const Text* heading =
        TextAt(texts, 320 - MeasureTextWithFont(font32, "SCORE ATTACK RANKING") / 2, 20);
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(heading->text, "SCORE ATTACK RANKING");
    EXPECT_EQ(heading->size, 32);
    struct Fixed {
        int x, y, size;
        const char* text;
        std::vector<int> rgb;
    } fixed[] = {
        {70, 425, 22, "第１回「Zentaris」大会", {220, 200, 20}},
        {390, 425, 22, "出場経験なし", {50, 250, 100}},
        {44, 70, 24, "Rank", {220, 200, 20}},
        {180, 70, 24, "Score", {220, 200, 20}},
        {320, 70, 24, "Name", {220, 200, 20}},
        {500, 70, 24, "Value", {220, 200, 20}},
        {400, 72, 22, "GRMFS", {220, 200, 20}},
    };
    for (const Fixed& f : fixed) {
        SCOPED_TRACE(f.text);
        const Text* t = TextAt(texts, f.x, f.y);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->text, f.text);
        EXPECT_EQ(t->size, f.size);
        EXPECT_EQ(t->Rgb(), f.rgb);
    }
    // These follow from the default scores: rank 4 holds 750000000, exactly the bound of its
    // title, and rank 7 holds 600000000, likewise. Changing the default table changes this list.
    const char* titles[10] = {"大博士", "凄腕",   "凄腕",   "凄腕",   "一人前",
                              "一人前", "一人前", "中級者", "中級者", "初心者"};
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        int y = 100 + 30 * i;
        std::vector<int> rowColour = {250 - 8 * i, 200 + 5 * i, 220 + 3 * i};
        const Text* rank = TextAt(texts, 50, y);
        const Text* scoreText = TextAt(texts, 90, y);
        const Text* code = TextAt(texts, 400, y);
        const Text* name = TextAt(texts, 325, y);
        const Text* title = TextAt(texts, 490, y);
        ASSERT_TRUE(rank && scoreText && code && name && title);
        char number[12];
        snprintf(number, sizeof number, "%2d", i + 1);
        EXPECT_EQ(rank->text, number);
        EXPECT_EQ(rank->Rgb(), (std::vector<int>{230, 120, 30}));
        char shown[32];
        // The last digit is a literal 0 after the stored score, so 900000000 reads as 9000000000,
        // a number that would not fit in 32 bits.
        snprintf(shown, sizeof shown, " = %10u0", 900000000u - 50000000u * i);
        EXPECT_EQ(scoreText->text, shown);
        EXPECT_EQ(scoreText->Rgb(), rowColour);
        EXPECT_EQ(code->text, "34334");
        EXPECT_EQ(code->Rgb(), rowColour);
        EXPECT_EQ(name->text, std::string(3, (char)(90 - i)));
        EXPECT_EQ(name->Rgb(), (std::vector<int>{255, 150, 120}));
        EXPECT_EQ(title->text, titles[i]);
    }
    EXPECT_EQ(TextAt(texts, 90, 100)->text, " =  9000000000");
}

// Relative luminance of an sRGB colour, as contrast ratios are reckoned.
double Luminance(uint32_t rgb) {
    double sum = 0;
    const double weight[3] = {0.2126, 0.7152, 0.0722};
    for (int k = 0; k < 3; ++k) {
        // The shifts are 16, 8 and 0, for red, green and blue; anything in the top byte is
        // ignored.
        const double c = ((rgb >> (16 - 8 * k)) & 255) / 255.0;
        sum += weight[k] * (c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
    }
    return sum;
}

// Every name reads against the backdrop behind it: a contrast of at least 4.5 with the
// backdrop's mean luminance under its box (the deep red names gave 2.6 on the dark purple).
TEST_F(Ranking, NamesStandOutFromTheBackdrop) {
    std::vector<Text> texts = CaptureTexts(DrawRankingTable);
    // The backdrop is drawn again on its own, so the pixels of the names do not count towards the
    // mean behind them.
    ClearScreen();
    DrawImage(0, 0, imgRankBack, 0);
    const uint32_t* px = PlatformBackBuffer();
    for (int i = 0; i < 10; ++i) {
        const int y = 100 + 30 * i;
        const Text* name = TextAt(texts, 325, y);
        ASSERT_NE(name, nullptr);
        // The name is passed as an argument, not as the format, so a percent sign in it would be
        // measured as text.
        const int w = MeasureTextWithFont(font22, "%s", name->text.c_str());
        double behind = 0;
        for (int yy = y; yy < y + 22; ++yy)
            for (int x = 325; x < 325 + w; ++x) behind += Luminance(px[yy * ScreenWidth + x]);
        behind /= 22.0 * w;
        const std::vector<int> c = name->Rgb();
        const double ink = Luminance((uint32_t)(c[0] << 16 | c[1] << 8 | c[2]));
        // The lighter of the two goes on top, so the ratio works for light text on dark and for
        // dark on light.
        EXPECT_GE((std::max(ink, behind) + 0.05) / (std::min(ink, behind) + 0.05), 4.5)
            << "row " << i + 1;
    }
}

// The title depends on the row's own score, so one row is enough and the table need not stay
// sorted. From 600000000 up, a bound belongs to the higher title: 599999999 is still below it. At
// 450000000 the bound belongs to the lower one.
TEST_F(Ranking, TitleBoundsByStoredScore) {
    struct Case {
        uint32_t score;
        const char* title;
        std::vector<int> rgb;
    } cases[] = {
        {0u, "初心者", {200, 50, 180}},
        {450000000u, "初心者", {200, 50, 180}}, // the lowest bound is inclusive
        {450000001u, "中級者", {200, 150, 180}},
        {599999999u, "中級者", {200, 150, 180}},
        {600000000u, "一人前", {100, 250, 180}},
        {750000000u, "凄腕", {150, 220, 50}},
        {899999999u, "凄腕", {150, 220, 50}},
        {900000000u, "大博士", {240, 180, 50}},
        {1050000000u, "天衣無縫", {240, 240, 210}},
        {1200000000u, "前人未踏", {100, 180, 250}},
        {1350000000u, "超越者", {100, 250, 100}},
        {1500000000u, "空前絶後", {230, 250, 100}},
        {1600000000u, "創造主", {250, 100, 100}},
        {1699999999u, "創造主", {250, 100, 100}},
        {1700000000u, "森羅万象", {150, 150, 150}},
        {4294967295u, "森羅万象", {150, 150, 150}}, // unsigned: the top, not the bottom
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        gRecords.ranking[4].score = c.score;
        std::vector<Text> texts = CaptureTexts(DrawRankingTable);
        // Index 4 is drawn at 100 + 30 * 4 = 220.
        const Text* t = TextAt(texts, 490, 220);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->text, c.title);
        EXPECT_EQ(t->Rgb(), c.rgb);
    }
}

// Results are matched exactly, not by range: one more than a known value already gives the label
// for no placement.
TEST_F(Ranking, StoryLabelOnlyForExactPlacements) {
    struct Case {
        int result;
        const char* label;
    } cases[] = {
        {StoryLostRound1, "１回戦敗退"},       {StoryLostRound2, "２回戦敗退"},
        {StoryLostSemiFinal, "準決勝敗退"},    {StoryLostFinal, "決勝戦敗退"},
        {StoryLostLastMatch, "最終戦敗退"},    {StoryWonBronze, "ブロンズ優勝"},
        {StoryWonSilver, "シルバー優勝"},      {StoryWonGold, "ゴールド優勝"},
        {StoryWonPlatinum, "プラチナ優勝"},    {15000, "出場経験なし"},
        {StoryLostRound1 + 1, "出場経験なし"}, {StoryWonPlatinum + 1, "出場経験なし"},
    };
    for (const Case& c : cases) {
        gRecords.storyResult = c.result;
        std::vector<Text> texts = CaptureTexts(DrawRankingTable);
        const Text* t = TextAt(texts, 390, 425);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->text, c.label) << c.result;
    }
}

// An unreadable file is not treated like a missing one. A missing file gives the default names and
// scores, while this one gives the marked name and the lowest title in all ten rows.
TEST_F(Ranking, TamperedTableShowsMarkedNames) {
    zt::WriteFile("score.zts", "20 1 2 3 4 5 6 7 not a score file");
    ReadScoreFile();
    std::vector<Text> texts = CaptureTexts(DrawRankingTable);
    for (int i = 0; i < 10; ++i) {
        int y = 100 + 30 * i;
        ASSERT_NE(TextAt(texts, 325, y), nullptr);
        EXPECT_EQ(TextAt(texts, 325, y)->text, "ﾌｾｲ");
        EXPECT_EQ(TextAt(texts, 490, y)->text, "初心者");
    }
}

TEST_F(Ranking, NewRowIsOutlinedUntilTheScreenIsLeft) {
    const uint32_t gold = 0xDCC814;
    // The mask drops the top byte, so the comparison is on the colour alone.
    auto pixel = [](int x, int y) { return PlatformBackBuffer()[y * ScreenWidth + x] & 0xFFFFFF; };
    // Top, bottom, left and right edges of the box around rank 3, and just outside it.
    auto outlined = [&] {
        // For rank 3 the text starts at 160 and the box runs from 156 to 187 and from 30 to 609.
        // The points at 188 and 610 show that it ends there.
        return pixel(300, 156) == gold && pixel(300, 187) == gold && pixel(30, 170) == gold &&
               pixel(609, 170) == gold && pixel(300, 188) != gold && pixel(610, 170) != gold;
    };
    ClearScreen();
    DrawRankingTable();
    EXPECT_FALSE(outlined());

    Enter(800000001u);
    ClearScreen();
    DrawRankingTable();
    EXPECT_TRUE(outlined());
    gRecords.namePos = 4; // the name is done; the box stays
    // The back buffer keeps what was drawn, so without clearing it the earlier box would still be
    // found and the check would prove nothing.
    ClearScreen();
    std::vector<Text> texts = CaptureTexts(DrawRankingTable);
    EXPECT_TRUE(outlined());
    // Once editing is over, the table draws the name as a single text in the usual name colour, in
    // place of the three separate letters.
    EXPECT_EQ(TextAt(texts, 325, 160)->text, "ABC");
    EXPECT_EQ(TextAt(texts, 325, 160)->Rgb(), (std::vector<int>{255, 150, 120}));
}

} // namespace
