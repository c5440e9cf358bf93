// SPDX-License-Identifier: MIT
// Start-up, the main loop and its pacing, the runner, direction input, the round reset and
// the platform's drawing and text rules.
#include "app/main_loop.h"
#include "base/assets.h"
#include "base/session_state.h"
#include "base/setup_state.h"
#include "platform/platform.h"
#include "platform/platform_control.h"
#include "records/records.h"
#include "round/round_state.h"
#include "support/runner_process.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <algorithm>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using zt::Json;

// Distance from (310, 240), the centre where the amoeba starts and around which the bacteria are
// scattered.
float DishDistance(float x, float y) {
    return std::hypot(x - 310.0f, y - 240.0f);
}

TEST(StartUp, FirstSecondOnTheTitleFromAnEmptyFolder) {
    zt::TempDir dir;
    ASSERT_EQ(0, zt::RunHeadless({"--dir", dir.path, "--frames", "60", "--dump",
                                  "59:" + (dir / "s.json"), "--trace", dir / "t.txt"}));
    Json s = zt::ReadJson(dir / "s.json");
    EXPECT_EQ(ScreenTitle, s["screenState"].Int());
    EXPECT_EQ(2, s["drawSpeed"].Int());
    EXPECT_EQ(60, s["frameCounter"].Int());
    for (int k = 0; k < 10; ++k) {
        const Json& e = s["ranking"][k];
        // Scores fall by 50,000,000 a place, from 900,000,000 to 450,000,000 at k = 9. The name
        // letters fall with them, from code 90 (Z) to 81 (Q).
        EXPECT_EQ(900000000 - 50000000LL * k, e["score"].Int());
        EXPECT_EQ(34334, e["paramCode"].Int());
        for (int j = 0; j < 3; ++j) EXPECT_EQ(90 - k, e["name"][j].Int());
    }
    EXPECT_GE(s["storyResult"].Int(), 10000);
    EXPECT_LE(s["storyResult"].Int(), 15000);
    EXPECT_EQ(650, s["bacteriaAlive"].Int());

    int counts[4] = {0, 0, 0, 0};
    // An entry holds slot, x, y, age and colour in that order. The colour indexes counts, where 1,
    // 2 and 3 are green, red and blue.
    for (const Json& b : s["bacteria"].items) {
        ASSERT_LT(b[0].Int(), 650); // scattered into slots 0..649 only
        float d = DishDistance(b[1].Float(), b[2].Float());
        EXPECT_GE(d, 99.99f);
        EXPECT_LE(d, 150.01f);
        EXPECT_EQ(0, b[3].Int() % 2);
        counts[b[4].Int()] += 1;
    }
    EXPECT_EQ(counts[1], s["greenCount"].Int());
    EXPECT_EQ(counts[2], s["redCount"].Int());
    EXPECT_EQ(counts[3], s["blueCount"].Int());
    // Not all 650 slots need hold a live bacterium, so the sum is checked against a floor and not
    // an exact number.
    EXPECT_GT(counts[1] + counts[2] + counts[3], 580);

    // Start-up in its order: the kit, the records, then the title music, once.
    std::vector<std::string> startup;
    // Lines traced before pass 0 carry -1 as their pass. Searching backwards from position 0 can
    // match nowhere but at the start, which makes this a prefix test.
    for (const std::string& line : zt::TraceLines(dir / "t.txt"))
        if (line.rfind("-1 ", 0) == 0) startup.push_back(line);
    EXPECT_EQ(
        (std::vector<std::string>{"-1 init", "-1 read score.zts", "-1 music media/tamsp12.mid"}),
        startup);
    EXPECT_EQ(1u, zt::TraceLines(dir / "t.txt", "music").size());
    EXPECT_EQ("media/tamsp12.mid", s["music"].text);
}

// The loop looks at escape ahead of pass 0, so neither the shot nor the dump asked for that pass
// is made. Leaving like this is still a normal end with exit code 0, and the trace holds start-up
// lines alone.
TEST(StartUp, EscapeBeforeTheFirstPassDrawsNothingAndExitsCleanly) {
    zt::TempDir dir;
    std::string keys = zt::KeyScript(dir, "0 X\n");
    EXPECT_EQ(0,
              zt::RunHeadless({"--dir", dir.path, "--keys", keys, "--shot", "0:" + (dir / "a.png"),
                               "--dump", "0:" + (dir / "a.json"), "--trace", dir / "t.txt"}));
    EXPECT_FALSE(zt::FileExists(dir / "a.png"));
    EXPECT_FALSE(zt::FileExists(dir / "a.json"));
    for (const std::string& line : zt::TraceLines(dir / "t.txt"))
        EXPECT_EQ(0u, line.rfind("-1 ", 0));
}

TEST(StartUp, EscapeLaterEndsBeforeThatPass) {
    zt::TempDir dir;
    std::string keys = zt::KeyScript(dir, "0-100 D\n25 X # the loop ends before pass 25\n");
    EXPECT_EQ(0, zt::RunHeadless({"--dir", dir.path, "--keys", keys, "--dump",
                                  "24:" + (dir / "a.json"), "--dump", "25:" + (dir / "b.json")}));
    EXPECT_TRUE(zt::FileExists(dir / "a.json"));
    EXPECT_FALSE(zt::FileExists(dir / "b.json"));
}

TEST(Runner, BadArgumentsGiveExitCodeTwo) {
    zt::TempDir dir;
    std::string bad = zt::KeyScript(dir, "5-2 U\n");
    const std::vector<std::vector<std::string>> cases = {
        {"--frames"},    {"--frames", "x"}, {"--seed", "-1"},
        {"--shot", "5"}, {"--bogus"},       {"--keys", dir / "missing.txt"},
        {"--keys", bad},
    };
    for (const auto& args : cases) {
        std::string err = dir / "err.txt";
        EXPECT_EQ(2, zt::RunHeadless(args, err)) << args[0];
        std::string text = zt::ReadFile(err);
        EXPECT_EQ(1, std::count(text.begin(), text.end(), '\n')) << text;
    }
}

TEST(Runner, FilesThatCannotBeUsedGiveExitCodeTwo) {
    zt::TempDir dir, run;
    std::string big = dir / "big.txt";
    // The escape after the comment would end an accepted run at once with code 0. Code 2 therefore
    // shows that the script was refused for its length, 1,048,576 characters before the first line
    // break.
    zt::WriteFile(big, std::string(1 << 20, '#') + "\n0 X\n"); // a comment over 1 MiB long
    // Nothing writes into the FIFO: a runner that opened it would wait for ever.
    const std::string fifo = dir / "fifo";
    ASSERT_EQ(0, mkfifo(fifo.c_str(), 0644));
    ASSERT_EQ(0, mkdir((dir / "replays").c_str(), 0755));
    // Here the folder is an ordinary one and the trouble sits in the ranked.txt inside it, so the
    // check has to reach the file and not just its folder.
    ASSERT_EQ(0, mkfifo((dir / "replays/ranked.txt").c_str(), 0644));
    struct Case {
        const char* name;
        std::vector<std::string> args;
    } cases[] = {
        {"key script is a folder", {"--keys", dir.path}},
        {"key script never ends", {"--keys", "/dev/zero"}},
        {"key script is a FIFO", {"--keys", fifo}},
        {"key script over 1 MiB", {"--keys", big}},
        {"replay is a FIFO", {"--replay", fifo}},
        {"replay is a device", {"--replay", "/dev/zero"}},
        {"replay index is a FIFO", {"--replay-dir", dir / "replays"}},
        {"trace into a FIFO", {"--trace", fifo}},
        {"dump into a FIFO", {"--dump", "1:" + fifo}},
        {"dump into a missing folder", {"--dump", "0:" + dir / "none/a.json"}},
        {"shot onto a folder", {"--shot", "0:" + dir.path}},
        {"texts into a missing folder", {"--texts", "0:" + dir / "none/t.txt"}},
        // Root passes the check made before the run; the write itself fails then.
        {"dump where nothing can be made", {"--dump", "1:/proc/zentaris.json"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = {"--dir", run.path, "--frames", "5"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        zt::RunnerResult r = zt::RunRunner(args, [] { alarm(20); }); // a hang ends as a signal
        EXPECT_EQ(2, r.code);
        EXPECT_EQ(1, std::count(r.err.begin(), r.err.end(), '\n')) << r.err;
    }
}

TEST(MainLoop, PacingByDrawSpeed) {
    // Virtual time taken by 60 passes: one 60 Hz tick per pass when fast, two when normal.
    // The file's draw speed is outside its checksum: every value but 1 paces as normal.
    struct Case {
        int speed, millis;
    } cases[] = {{1, 1000}, {2, 2000}, {3, 2000}, {0, 2000}, {-4, 2000}, {1000, 2000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        zt::TempDir dir;
        zt::StartMedia();
        char cwd[4096];
        ASSERT_TRUE(getcwd(cwd, sizeof cwd));
        // WriteScoreFile writes into the working folder, so the test steps into the temporary one
        // and back out before the runner starts.
        ASSERT_EQ(0, chdir(dir.path.c_str()));
        for (int k = 0; k < 10; ++k)
            gRecords.ranking[k] = RankEntry{900000000u, {90, 90, 90}, 34334};
        gSession.drawSpeed = c.speed;
        WriteScoreFile();
        ASSERT_EQ(0, chdir(cwd));
        // From the end of pass 9 to the end of pass 69 lie exactly 60 passes; the first ten stay
        // outside the measured span.
        ASSERT_EQ(0,
                  zt::RunHeadless({"--dir", dir.path, "--frames", "80", "--dump",
                                   "9:" + (dir / "a.json"), "--dump", "69:" + (dir / "b.json")}));
        long long t0 = zt::ReadJson(dir / "a.json")["nowMillis"].Int();
        long long t1 = zt::ReadJson(dir / "b.json")["nowMillis"].Int();
        EXPECT_NEAR(c.millis, t1 - t0, 1);
    }
}

// Up wins over down, down over left, and left over right, so one direction comes out of any mix.
// For example, down with right gives down, and all four together give up.
TEST(Input, ReadDirectionPriority) {
    zt::StartMedia();
    struct Case {
        int bits, dir;
    } cases[] = {
        {0, DirNone},
        {PadUp, DirUp},
        {PadDown, DirDown},
        {PadLeft, DirLeft},
        {PadRight, DirRight},
        {PadUp | PadDown, DirUp},
        {PadLeft | PadRight, DirLeft},
        {PadDown | PadRight, DirDown},
        {PadUp | PadDown | PadLeft | PadRight, DirUp},
        {PadLeft | PadDown, DirDown},
    };
    for (const Case& c : cases) {
        PlatformSetKeys(c.bits, false);
        EXPECT_EQ(c.dir, ReadDirection()) << c.bits;
    }
    PlatformSetKeys(0, false);
}

// The story step decides which colours are scattered, so it is 0 before each test and put back
// after tests that move it.
class Reset : public ::testing::Test {
  protected:
    void SetUp() override {
        zt::StartMedia(3);
        gSession.storyStep = 0;
    }
    void TearDown() override { gSession.storyStep = 0; }
};

// Values are first spoilt so that a field the reset misses shows up. ResetRound covers the round
// alone; ResetForNextRound then also puts back the cursor and the name entry, and the checks
// between the two calls show which call does what.
TEST_F(Reset, PutsEveryRoundValueBack) {
    gRound.score = gRound.finalScore = 123;
    gRound.comboCount = gRound.maxCombo = gRound.boostLevel = gRound.levelUpFlash =
        gRound.comboFlash = 9;
    gRound.enemyLevel = 7;
    gRound.amoebaAlive = 0;
    gRound.roundEndReason = 2;
    gRecords.newRank = 3;
    gRecords.namePos = 1;
    gRecords.nameInputWait = 0;
    gSession.inputWait = 55;
    gSetup.setupCursorY = 260;
    gSetup.paramLevel[0] = 5;
    gSetup.restPoints = 4;
    // All the slots are made live, the ones past 649 too, so the later check on j also proves that
    // the reset empties those.
    for (Bacterium& b : gRound.bacteria) b = Bacterium{1, 1, 100, 2};
    ResetRound();
    // The round's own reset leaves the name entry, the setup cursor and the session alone.
    EXPECT_EQ(3, gRecords.newRank);
    EXPECT_EQ(260, gSetup.setupCursorY);
    EXPECT_EQ(55, gSession.inputWait);
    ResetForNextRound();
    EXPECT_EQ(55, gSession.inputWait) << "the screen that hands over sets its own guard";

    EXPECT_EQ(650, gRound.bacteriaAlive);
    EXPECT_EQ(310.0f, gRound.amoebaX);
    EXPECT_EQ(240.0f, gRound.amoebaY);
    EXPECT_EQ(0.0f, gRound.amoebaVX);
    EXPECT_EQ(20.0f, gRound.amoebaStamina);
    EXPECT_EQ(1.0f, gRound.amoebaAlive);
    EXPECT_EQ(30, gRound.staminaMax);
    EXPECT_EQ(3.0f, gRound.amoebaSpeed);
    EXPECT_EQ(1.2f, gRound.amoebaFluidity);
    EXPECT_EQ(6, gRound.growthPower);
    EXPECT_EQ(1.0f, gRound.poisonResistance);
    for (int v :
         {gRound.eatenCount, gRound.framesSinceEat, gRound.levelProgress, gRound.nextComboMilestone,
          gRound.comboTimer, gRound.comboCount, gRound.comboLabelTimer, gRound.roundFrames,
          gRound.maxCombo, gRound.maxFrameAverage, gRound.comboFlash, gRound.roundEndReason,
          gRound.boostLevel, gRound.levelUpFlash, gRound.eatsPerFrame[0], gRound.eatsPerFrame[2]})
        EXPECT_EQ(0, v);
    EXPECT_EQ(0u, gRound.score);
    EXPECT_EQ(0u, gRound.finalScore);
    EXPECT_EQ(1, gRound.enemyLevel);
    EXPECT_EQ(400, gRound.levelInterval);
    EXPECT_EQ(100, gSetup.setupCursorY);
    EXPECT_EQ(11, gRecords.newRank);
    EXPECT_EQ(4, gRecords.namePos);
    EXPECT_EQ(7, gRecords.nameInputWait);
    for (unsigned c : gRecords.nameColour) EXPECT_EQ(MakeColor(230, 230, 230), c);
    // Left alone by the reset.
    EXPECT_EQ(5, gSetup.paramLevel[0]);
    EXPECT_EQ(4, gSetup.restPoints);

    // A circle of radius 20; point 30 falls on point 0 at (330, 240).
    for (int i = 0; i < 31; ++i)
        EXPECT_NEAR(20.0f, DishDistance(gRound.amoebaBody[i].x, gRound.amoebaBody[i].y), 1e-4);
    EXPECT_NEAR(330.0f, gRound.amoebaBody[0].x, 1e-4);
    EXPECT_NEAR(240.0f, gRound.amoebaBody[0].y, 1e-4);
    EXPECT_NEAR(gRound.amoebaBody[0].x, gRound.amoebaBody[30].x, 1e-4);
    EXPECT_NEAR(gRound.amoebaBody[0].y, gRound.amoebaBody[30].y, 1e-4);

    int live = 0, counts[4] = {0, 0, 0, 0};
    for (int j = 0; j < 1500; ++j) {
        if (gRound.bacteria[j].age <= 0) continue;
        ASSERT_LT(j, 650);
        ++live;
        counts[gRound.bacteria[j].colour] += 1;
        EXPECT_GE(gRound.bacteria[j].colour, 1);
        EXPECT_LE(gRound.bacteria[j].colour, 3);
        EXPECT_LE(gRound.bacteria[j].age, 100);
    }
    EXPECT_EQ(counts[1], gRound.greenCount);
    EXPECT_EQ(counts[2], gRound.redCount);
    EXPECT_EQ(counts[3], gRound.blueCount);
    EXPECT_LE(live, 650);
}

TEST_F(Reset, TheFinalScattersGreenBacteriaOnly) {
    // At the opponent's turn (131), and again when its round starts from the setup (135).
    for (int step : {131, 135}) {
        gSession.storyStep = step;
        ResetRound();
        EXPECT_EQ(0, gRound.redCount) << step;
        EXPECT_EQ(0, gRound.blueCount) << step;
        int live = 0;
        for (const Bacterium& b : gRound.bacteria)
            if (b.age > 0) {
                ++live;
                EXPECT_EQ(Green, b.colour);
            }
        // greenCount covers live bacteria, not filled slots, so it has to equal the count made
        // here and may stay under 650.
        EXPECT_EQ(live, gRound.greenCount) << step;
        EXPECT_GT(live, 600) << step;
    }
}

// Both scatters start from the same seed, so the same random numbers are drawn in the same order
// and even the floats must agree exactly, with no tolerance.
TEST_F(Reset, SameSeedSameDish) {
    zt::Reseed(99);
    ResetRound();
    Bacterium first[650];
    std::copy(gRound.bacteria, gRound.bacteria + 650, first);
    zt::Reseed(99);
    ResetRound();
    for (int j = 0; j < 650; ++j) {
        EXPECT_EQ(first[j].x, gRound.bacteria[j].x);
        EXPECT_EQ(first[j].age, gRound.bacteria[j].age);
    }
}

// n itself is a possible result, so n + 1 values share 200 * (n + 1) draws, about 200 for each. A
// count of 100 would lie some seven standard deviations below that. With n = 0 the answer is
// always 0.
TEST(Platform, RandomUpToCoversBothEndsAndNoMore) {
    zt::StartMedia(5);
    for (int n : {0, 1, 2, 10, 360}) {
        std::vector<int> seen(n + 1, 0);
        for (int i = 0; i < 200 * (n + 1); ++i) {
            int r = RandomUpTo(n);
            // The range is asserted first because a value outside it would write beyond the ends
            // of seen.
            ASSERT_GE(r, 0);
            ASSERT_LE(r, n);
            seen[r]++;
        }
        for (int v = 0; v <= n; ++v) EXPECT_GT(seen[v], 100) << n << " " << v; // about 200 each
    }
}

// A rectangle covers x1 up to x2 - 1 and y1 up to y2 - 1: 10, 10, 13, 12 paints columns 10 to 12
// and rows 10 to 11. The last argument gives a filled shape with 1 and a bare outline with 0.
TEST(Platform, RectanglesExcludeTheirRightAndBottomEdges) {
    zt::StartMedia();
    const uint32_t* px = PlatformBackBuffer();
    auto at = [&](int x, int y) { return px[y * 640 + x]; };
    // Brightness scales what is drawn later, so it must be full for the colours to come out
    // unchanged.
    SetBrightness(255, 255, 255);
    ClearScreen();
    DrawRect(10, 10, 13, 12, MakeColor(255, 0, 0), 1);
    EXPECT_EQ(0xFF0000u, at(10, 10));
    EXPECT_EQ(0xFF0000u, at(12, 11));
    EXPECT_EQ(0u, at(13, 10));
    EXPECT_EQ(0u, at(10, 12));
    DrawRect(20, 20, 30, 25, MakeColor(0, 255, 0), 0);
    EXPECT_EQ(0x00FF00u, at(29, 24));
    EXPECT_EQ(0x00FF00u, at(20, 22));
    EXPECT_EQ(0u, at(30, 24));
    EXPECT_EQ(0u, at(25, 22)); // outline only
    ClearScreen();
}

// The limits are 0 and 255, so -50 becomes 0 and 300 becomes 255. Drawing then scales channel by
// channel: 200 * 0 / 255 = 0, 200 * 255 / 255 = 200 and 255 * 128 / 255 = 128.
TEST(Platform, BrightnessIsClampedAndMultipliesLaterDrawing) {
    zt::StartMedia();
    int rgb[3];
    SetBrightness(-50, 300, 128);
    PlatformGetBrightness(rgb);
    EXPECT_EQ(0, rgb[0]);
    EXPECT_EQ(255, rgb[1]);
    EXPECT_EQ(128, rgb[2]);
    ClearScreen();
    PlotPixel(5, 5, MakeColor(200, 200, 255));
    EXPECT_EQ((0u << 16) | (200u << 8) | 128u, PlatformBackBuffer()[5 * 640 + 5]);
    SetBrightness(255, 255, 255);
    ClearScreen();
}

// Bytes from 161 to 223 are the half-width characters of JIS X 0201, so 204, 190, 178 show as ﾌｾｲ
// and 165 as the middle dot, while 65 and 90 stay plain A and Z.
TEST(Platform, NameLettersShowAsHalfWidthCharacters) {
    zt::StartMedia();
    int font = CreateFontToHandle(22, 8);
    zt::Capture capture(zt::Capture::Texts);
    PrintfWithFont(325, 100, MakeColor(230, 60, 40), font, "%c%c%c", 204, 190, 178);
    PrintfWithFont(325, 130, MakeColor(230, 60, 40), font, "%c%c%c", 65, 165, 90);
    // The 0 after %10u is a literal digit, so the number is shown tenfold with no overflow.
    // 4,000,000,000 fits an unsigned 32-bit value but not a signed one, and its ten digits fill
    // the width, so no padding appears.
    PrintfWithFont(90, 160, MakeColor(1, 2, 3), font, " = %10u0", 4000000000u);
    std::vector<std::string> lines = capture.Take(); // as the platform writes them
    ASSERT_EQ(3u, lines.size());
    EXPECT_EQ("325 100 22 230 60 40 ﾌｾｲ", lines[0]);
    EXPECT_EQ("325 130 22 230 60 40 A･Z", lines[1]);
    EXPECT_EQ("90 160 22 1 2 3  = 40000000000", lines[2]);
    EXPECT_GT(MeasureTextWithFont(font, "%c%c%c", 204, 190, 178), 0);
}

// The file is saved as media/x.png and found again through a backslash, as game paths are written.
// Paths are relative, hence the change into the temporary folder. Missing pictures give -1, and
// drawing with the handle -1 returns -1 as well.
TEST(Platform, PicturesLoadByGamePathsAndMissingOnesAreInvalid) {
    zt::TempDir dir;
    zt::StartMedia();
    char cwd[4096];
    ASSERT_TRUE(getcwd(cwd, sizeof cwd));
    ASSERT_EQ(0, chdir(dir.path.c_str()));
    ASSERT_EQ(0, mkdir("media", 0755));
    ClearScreen();
    ASSERT_EQ(0, PlatformSaveFrame("media/x.png"));
    int h = LoadImage("media\\x.png");
    int w = 0, hh = 0;
    EXPECT_GT(h, 0);
    EXPECT_EQ(0, GetImageSize(h, &w, &hh));
    EXPECT_EQ(640, w);
    EXPECT_EQ(480, hh);
    EXPECT_EQ(-1, LoadImage("media\\nothing-here.png"));
    EXPECT_EQ(-1, DrawImage(0, 0, -1, 1));
    int cells[3] = {0, 0, 0};
    EXPECT_EQ(-1, LoadImageCells("media\\nothing-here.png", 3, 3, 1, 8, 8, cells));
    EXPECT_EQ(0, cells[0]); // left untouched
    // The working folder belongs to the whole process, so it is put back for whatever runs next,
    // before dir goes out of scope.
    ASSERT_EQ(0, chdir(cwd));
}

} // namespace
