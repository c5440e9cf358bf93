// SPDX-License-Identifier: MIT
// The play screen: the dish backdrop, the boost pictures, the status panel, and a whole
// round played through the main loop.
#include "app/main_loop.h"
#include "base/assets.h"
#include "base/session_state.h"
#include "base/setup_state.h"
#include "platform/platform.h"
#include "platform/platform_control.h"
#include "round/round_state.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace {

// One folder for the whole suite: made before the first test, deleted after the last, and the
// place where Plain writes its pictures.
zt::TempDir* scratch = nullptr;

// Fixture that draws straight into the back buffer, with no main loop, and reads back pixels or
// captured texts. Media and fonts are loaded once for the suite; the round is reset before each
// test.
class Play : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        scratch = new zt::TempDir;
        zt::StartMedia(4);
        font12 = CreateFontToHandle(12, 4);
        font16 = CreateFontToHandle(16, 2);
        font24 = CreateFontToHandle(24, 2);
        font32 = CreateFontToHandle(32, 4);
    }
    static void TearDownTestSuite() {
        EndMedia();
        delete scratch;
    }

    // Also called by hand inside the table-driven tests, so each case starts from a fresh round
    // and a cleared screen and no earlier bar or picture lingers under the next.
    void SetUp() override {
        ResetForNextRound();
        gSession.frameCounter = 0;
        gSession.screenState = ScreenPlay;
        gSetup.restPoints = 2;
        gRound.staminaMax = 22;
        // The panel reads this as 145/200, which fits (16.5 - 2) * 10 over (22 - 2) * 10: a
        // stamina of 2 counts as empty.
        gRound.amoebaStamina = 16.5f;
        ClearScreen();
    }

    // The back buffer is rows of 640 pixels, and nothing checks the range, so x and y must lie on
    // the 640x480 screen.
    static uint32_t Pixel(int x, int y) { return PlatformBackBuffer()[y * 640 + x]; }

    // Runs the drawing and returns one line per text, in drawing order: x, y, font size, red,
    // green, blue, then the text itself.
    template <class F> static std::vector<std::string> TextsOf(F draw) {
        return zt::Lines(zt::CaptureTexts(draw));
    }

    // A full-screen picture of one colour, to see which picture ends up where.
    static int Plain(int r, int g, int b) {
        // Counts across calls, so every picture gets a file name of its own. Making one overwrites
        // the back buffer, so call this before drawing what is to be checked.
        static int n = 0;
        ClearScreen();
        DrawRect(0, 0, 640, 480, MakeColor(r, g, b), 1);
        std::string path = *scratch / ("plain" + std::to_string(n++) + ".png");
        EXPECT_EQ(PlatformSaveFrame(path.c_str()), 0);
        return LoadImage(path.c_str());
    }
};

TEST_F(Play, PanelTextsInOrderWithTheirPlacesFontsAndColours) {
    gRound.bacteriaAlive = 650;
    gRound.enemyLevel = 3;
    gRound.eatenCount = 1234;
    // The largest 32-bit unsigned value. The panel prints it with a 0 after it, so the shown score
    // is ten times the stored one without the multiplication ever overflowing.
    gRound.score = 4294967295u;
    gRound.maxCombo = 1500;
    gRound.maxFrameAverage = 7;
    std::vector<std::string> expected = {
        "425 20 24 220 100 130 バクテリア個体数",
        "535 45 32 220 220 220  650",
        "460 410 24 100 80 180 増殖毒性ＬＶ",
        "520 372 32 220 220 220 3",
        "10 20 24 30 180 230 サンプル数 1234匹",
        "10 60 16 240 240 140 SCORE42949672950",
        "10 83 16 240 180 180 MAX-comb  1500",
        "10 106 16 180 240 180 MAX-F.A    7",
        "80 420 24 230 50 50 145/200",
        "225 455 12 230 200 50 RestPointBonus =  20万",
    };
    EXPECT_EQ(TextsOf(DrawStatusPanel), expected);

    // Dried up: the readout shows 0; without rest points the bonus line says so.
    gRound.amoebaAlive = 0;
    gRound.roundEndReason = 0;
    gSetup.restPoints = 0;
    // Only the stamina and bonus lines, entries 8 and 9, change; the other texts must stay exactly
    // as they were.
    expected[8] = "80 420 24 230 50 50   0/200";
    expected[9] = "210 455 12 230 200 50 RestPointBonus = no effect";
    EXPECT_EQ(TextsOf([] {
                  StepStatusPanel();
                  DrawStatusPanel();
              }),
              expected);
    // The stamina rests at 2, not 0, and 2 is what the readout shows as 0.
    EXPECT_EQ(gRound.amoebaStamina, 2);
}

TEST_F(Play, PanelBarsShowLevelTimeAndColourCounts) {
    const uint32_t violet = MakeColor(100, 80, 180), yellow = MakeColor(220, 220, 40),
                   outline = MakeColor(50, 20, 200);
    // A middle case and both extremes. Colour counts of 0, 9 and 10 sit around the step where a
    // bar gains its first pixel.
    struct Case {
        int progress, frames, red, green, blue;
    } cases[] = {{200, 2000, 500, 90, 1500}, {400, 0, 0, 1499, 9}, {0, 3999, 10, 0, 650}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.progress);
        SetUp();
        gRound.levelProgress = c.progress;
        gRound.roundFrames = c.frames;
        gRound.redCount = c.red;
        gRound.greenCount = c.green;
        gRound.blueCount = c.blue;
        DrawStatusPanel();
        // 40 points of progress make 15 pixels: 200 ends at 535, and 400 at 610, just past the
        // outline's right edge.
        int levelEnd = 460 + c.progress * 15 / 40; // first pixel not filled
        if (c.progress > 0) {
            EXPECT_EQ(Pixel(levelEnd - 1, 443), violet);
        }
        // Skips 460, where the bar starts, and 610, which is outside the outline; neither can show
        // an empty inside.
        if (levelEnd > 460 && levelEnd < 609) {
            EXPECT_EQ(Pixel(levelEnd, 443), 0u);
        }
        EXPECT_EQ(Pixel(609, 443), violet) << "the outline's right edge";
        // The outline's top and bottom rows (140, 389) lie over the filled bar.
        int timeTop = 140 + c.frames * 25 / 400;
        if (timeTop < 389) {
            EXPECT_EQ(Pixel(80, timeTop > 140 ? timeTop : 141), yellow);
            EXPECT_EQ(Pixel(80, 388), yellow);
        } else {
            EXPECT_EQ(Pixel(80, 388), 0u) << "time over: the bar is gone";
        }
        if (timeTop > 141) {
            EXPECT_EQ(Pixel(80, timeTop - 1), 0u);
        }
        EXPECT_EQ(Pixel(70, 200), outline);
        struct Bar {
            int x, count;
            uint32_t colour;
        } bars[] = {{20, c.red, MakeColor(200, 40, 40)},
                    {35, c.green, MakeColor(40, 200, 40)},
                    {50, c.blue, MakeColor(40, 40, 200)}};
        for (const Bar& b : bars) {
            // One row per ten bacteria: 500 reaches up to row 300, 1499 to 201, and 9 still gives
            // 350, no bar at all. The dot at row 355 shows even for a count of 0.
            int top = 350 - b.count / 10;
            if (b.count >= 10) {
                EXPECT_EQ(Pixel(b.x, top), b.colour) << b.x;
            }
            EXPECT_EQ(Pixel(b.x, top - 1), 0u) << b.x;
            EXPECT_EQ(Pixel(b.x, 355), b.colour) << "the bar's dot";
        }
    }
}

TEST_F(Play, LevelUpPictureCountsDown) {
    gRound.levelUpFlash = 2;
    StepStatusPanel();
    EXPECT_TRUE(gRoundView.levelUpShown);
    StepStatusPanel();
    EXPECT_TRUE(gRoundView.levelUpShown);
    // The counter is already 0 while the picture still shows, so the step decides from the value
    // before it counts down. A flash of 2 therefore lasts two steps, and the third must not take
    // the counter below 0.
    EXPECT_EQ(gRound.levelUpFlash, 0);
    StepStatusPanel();
    EXPECT_FALSE(gRoundView.levelUpShown);
    EXPECT_EQ(gRound.levelUpFlash, 0);
}

// Every picture is one plain colour, so the colour of a pixel tells which picture was drawn there
// last.
TEST_F(Play, BoostPicturesFollowTheComboAndTheLabelBobs) {
    const uint32_t back = MakeColor(1, 2, 3), wa11 = MakeColor(10, 0, 0),
                   balloon = MakeColor(30, 0, 0), boost = MakeColor(40, 0, 0),
                   wa32 = MakeColor(50, 0, 0);
    imgPlayBack = Plain(1, 2, 3);
    imgWA11 = Plain(10, 0, 0);
    imgWA13up = Plain(20, 0, 0);
    imgBalloon1 = Plain(30, 0, 0);
    imgBoost = Plain(40, 0, 0);
    imgWA32up = Plain(50, 0, 0);
    struct Case {
        int combo;
        unsigned frame;
        uint32_t at625x100; // where only the portraits and the boost label reach
        int labelTop;
    } cases[] = {
        {1000, 0, wa11, -1},   {1001, 0, boost, 49},  {1001, 5, boost, 48},
        {1001, 19, boost, 46}, {1001, 20, boost, 49}, {2001, 7, wa32, 48},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.combo * 100 + c.frame);
        SetUp();
        gRound.comboCount = c.combo;
        gSession.frameCounter = c.frame;
        RunScreen(ScreenPlay);
        EXPECT_EQ(Pixel(625, 100), c.at625x100);
        EXPECT_EQ(Pixel(625, 44), back);
        EXPECT_EQ(Pixel(424, 60), back);
        if (c.labelTop >= 0) {
            EXPECT_EQ(Pixel(625, 45), balloon);
            EXPECT_EQ(Pixel(625, c.labelTop - 1), balloon);
            EXPECT_EQ(Pixel(625, c.labelTop), boost);
            EXPECT_EQ(Pixel(430, 60), boost);
        } else {
            EXPECT_EQ(Pixel(430, 60), back);
        }
    }
    // These handles outlive the test, so they are cleared to keep the plain pictures out of later
    // ones.
    imgPlayBack = imgWA11 = imgWA13up = imgBalloon1 = imgBoost = imgWA32up = -1;
}

TEST_F(Play, DishBacteriaAndAmoebaAreDrawnInThatOrder) {
    // Ages and colour counts are cleared together, then one red bacterium is put back with its
    // count, so the counters agree with the array.
    for (Bacterium& b : gRound.bacteria) b.age = 0;
    gRound.greenCount = gRound.redCount = gRound.blueCount = 0;
    gRound.bacteria[0] = {200, 240, 100, Red};
    gRound.redCount = 1;
    RunScreen(ScreenPlay);
    EXPECT_EQ(Pixel(310, 100), MakeColor(230, 230, 160)) << "the dish";
    EXPECT_EQ(Pixel(310, 30), MakeColor(230, 230, 180)) << "its rim";
    // The bacterium's four pixels around where it stepped to, in its age's colour.
    const Bacterium& b = gRound.bacteria[0];
    // Position and age are read after the pass, which moves the bacterium. An age of 100, for
    // instance, would give a red of 170.
    uint32_t red = MakeColor(120 + b.age / 2, 30, 20);
    EXPECT_EQ(Pixel((int)(b.x + 2), (int)b.y), red);
    EXPECT_EQ(Pixel((int)(b.x - 2), (int)b.y), red);
    EXPECT_EQ(Pixel((int)b.x, (int)(b.y + 2)), red);
    EXPECT_EQ(Pixel((int)b.x, (int)(b.y - 2)), red);
    // The centre keeps the dish's colour: a bacterium is four separate pixels, not a filled spot.
    EXPECT_EQ(Pixel((int)b.x, (int)b.y), MakeColor(230, 230, 160));
    // The amoeba over the dish: stamina 16.5 of 22 on a fresh ring.
    EXPECT_EQ(Pixel(310, 245), MakeColor(60, 160, 210));
}

// A whole score-attack round with the runner: the title, the setup's start, then play
// until the time is up, the amoeba sweeping the dish.
TEST(PlayRound, WholeScoreAttackRoundFromTheTitle) {
    ZT_SKIP_WITHOUT_MEDIA();
    zt::TempDir dir;
    std::string keys = "5 R\n20 R\n"; // score attack, then start with every level at 3
    const char* headings[] = {"R", "DR", "D", "L", "UL", "U", "RU", "D"};
    // The ranges include both ends and join without a gap: 21-65 R, 66-110 DR, and so on, the
    // eight headings repeating every 360 passes. The last range runs beyond the 4060 passes
    // played, so a key is held to the end.
    for (int p = 21; p < 4100; p += 45)
        keys +=
            std::to_string(p) + "-" + std::to_string(p + 44) + " " + headings[p / 45 % 8] + "\n";
    ASSERT_EQ(
        zt::RunHeadless({"--dir", dir.path, "--frames", "4060", "--keys", zt::KeyScript(dir, keys),
                         "--trace", dir / "trace", "--dump", "21:" + dir / "start.json", "--dump",
                         "4050:" + dir / "end.json", "--texts", "100:" + dir / "texts", "--shot",
                         "100:" + dir / "early.png", "--shot", "3900:" + dir / "late.png"}),
        0);
    if (getenv("ZENTARIS_KEEP_TEMP")) printf("shots in %s\n", dir.path.c_str());

    zt::Json start = zt::ReadJson(dir / "start.json");
    EXPECT_EQ(start["screenState"].Int(), ScreenPlay);
    EXPECT_EQ(start["staminaMax"].Int(), 22);
    EXPECT_EQ(start["roundFrames"].Int(), 1) << "the setup started the round in pass 20";

    // Early in the round the panel reads as expected.
    std::string texts = zt::ReadFile(dir / "texts");
    EXPECT_NE(texts.find("10 60 16 240 240 140 SCORE"), std::string::npos) << texts;
    EXPECT_NE(texts.find("225 455 12 230 200 50 RestPointBonus =  20万"), std::string::npos);

    // The first frame of play is pass 21, so its 4000th is pass 4020: time over.
    std::vector<std::string> ends = zt::TraceLines(dir / "trace", "sound");
    EXPECT_NE(std::find(ends.begin(), ends.end(), "4020 sound media/soft-003.mp3"), ends.end());
    zt::Json end = zt::ReadJson(dir / "end.json");
    EXPECT_EQ(end["screenState"].Int(), ScreenNiceGame);
    EXPECT_EQ(end["roundEndReason"].Int(), 1);
    // The count is 1 after pass 21 and so 3999 after pass 4019; pass 4020 ends the round without
    // adding to it.
    EXPECT_EQ(end["roundFrames"].Int(), 3999);
    EXPECT_EQ(end["amoebaAlive"].Int(), 0);
    EXPECT_EQ(end["enemyLevel"].Int(), 10);
    EXPECT_GT(end["eatenCount"].Int(), 100);
    // Two rest points are shown as 20万, 200000, but the stored score lacks the final 0, so each
    // eat adds at least 20000 here.
    EXPECT_GT(end["score"].number, 100 * 20000.0) << "every eat adds the rest-point bonus";
    // Tallies the dumped bacteria by colour number, their fifth value, which must be 0 to 3. The
    // running counters must still match the array after a whole round of eating and growth; slot 0
    // is not compared.
    long long counts[4] = {0, 0, 0, 0};
    for (const zt::Json& b : end["bacteria"].items) counts[b[4].Int()] += 1;
    EXPECT_EQ(counts[1], end["greenCount"].Int());
    EXPECT_EQ(counts[2], end["redCount"].Int());
    EXPECT_EQ(counts[3], end["blueCount"].Int());
}

} // namespace
