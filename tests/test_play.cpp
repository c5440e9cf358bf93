// The play screen: the dish backdrop, the boost pictures, the status panel, and a whole
// round played through the main loop.
#include "app/assets.h"
#include "app/main_loop.h"
#include "app/session.h"
#include "platform/platform.h"
#include "platform/platform_control.h"
#include "round/round_state.h"
#include "setup/setup_state.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

zt::TempDir* scratch = nullptr;

class Play : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        scratch = new zt::TempDir;
        PlatformConfig c;
        c.headless = true;
        c.seeded = true;
        c.seed = 4;
        PlatformConfigure(c);
        ASSERT_EQ(InitMedia(), 0);
        font12 = CreateFontToHandle(nullptr, 12, 4, EdgedFont);
        font16 = CreateFontToHandle(nullptr, 16, 2, EdgedFont);
        font24 = CreateFontToHandle(nullptr, 24, 2, EdgedFont);
        font32 = CreateFontToHandle(nullptr, 32, 4, EdgedFont);
    }
    static void TearDownTestSuite() {
        EndMedia();
        delete scratch;
    }

    void SetUp() override {
        ResetRound();
        frameCounter = 0;
        screenState = ScreenPlay;
        restPoints = 2;
        staminaMax = 22;
        amoebaStamina = 16.5f;
        ClearScreen();
    }

    static uint32_t Pixel(int x, int y) { return PlatformBackBuffer()[y * 640 + x]; }

    template <class F> static std::vector<std::string> TextsOf(F draw) {
        FILE* f = fopen((*scratch / "texts").c_str(), "w");
        PlatformCaptureTexts(f);
        draw();
        PlatformCaptureTexts(nullptr);
        fclose(f);
        std::vector<std::string> lines;
        std::istringstream in(zt::ReadFile(*scratch / "texts"));
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    // A full-screen picture of one colour, to see which picture ends up where.
    static int Plain(int r, int g, int b) {
        static int n = 0;
        ClearScreen();
        DrawRect(0, 0, 640, 480, MakeColor(r, g, b), 1);
        std::string path = *scratch / ("plain" + std::to_string(n++) + ".png");
        EXPECT_EQ(PlatformSaveFrame(path.c_str()), 0);
        return LoadImage(path.c_str());
    }
};

TEST_F(Play, PanelTextsInOrderWithTheirPlacesFontsAndColours) {
    bacteriaAlive = 650;
    enemyLevel = 3;
    eatenCount = 1234;
    score = 4294967295u;
    maxCombo = 1500;
    maxFrameAverage = 7;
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
    screenState = ScreenDryUp;
    restPoints = 0;
    expected[8] = "80 420 24 230 50 50   0/200";
    expected[9] = "210 455 12 230 200 50 RestPointBonus = no effect";
    EXPECT_EQ(TextsOf(DrawStatusPanel), expected);
    EXPECT_EQ(amoebaStamina, 2);
}

TEST_F(Play, PanelBarsShowLevelTimeAndColourCounts) {
    const uint32_t violet = MakeColor(100, 80, 180), yellow = MakeColor(220, 220, 40),
                   outline = MakeColor(50, 20, 200);
    struct Case {
        int progress, frames, red, green, blue;
    } cases[] = {{200, 2000, 500, 90, 1500}, {400, 0, 0, 1499, 9}, {0, 3999, 10, 0, 650}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.progress);
        SetUp();
        levelProgress = c.progress;
        roundFrames = c.frames;
        redCount = c.red;
        greenCount = c.green;
        blueCount = c.blue;
        DrawStatusPanel();
        int levelEnd = 460 + c.progress * 15 / 40; // first pixel not filled
        if (c.progress > 0) {
            EXPECT_EQ(Pixel(levelEnd - 1, 443), violet);
        }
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
    levelUpFlash = 2;
    DrawStatusPanel();
    DrawStatusPanel();
    EXPECT_EQ(levelUpFlash, 0);
    DrawStatusPanel();
    EXPECT_EQ(levelUpFlash, 0);
}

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
        comboCount = c.combo;
        frameCounter = c.frame;
        UpdatePlay();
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
    imgPlayBack = imgWA11 = imgWA13up = imgBalloon1 = imgBoost = imgWA32up = -1;
}

TEST_F(Play, DishBacteriaAndAmoebaAreDrawnInThatOrder) {
    for (Bacterium& b : bacteria) b.age = 0;
    greenCount = redCount = blueCount = 0;
    bacteria[0] = {200, 240, 100, Red};
    redCount = 1;
    UpdatePlay();
    EXPECT_EQ(Pixel(310, 100), MakeColor(230, 230, 160)) << "the dish";
    EXPECT_EQ(Pixel(310, 30), MakeColor(230, 230, 180)) << "its rim";
    // The bacterium's four pixels around where it stepped to, in its age's colour.
    const Bacterium& b = bacteria[0];
    uint32_t red = MakeColor(120 + b.age / 2, 30, 20);
    EXPECT_EQ(Pixel((int)(b.x + 2), (int)b.y), red);
    EXPECT_EQ(Pixel((int)(b.x - 2), (int)b.y), red);
    EXPECT_EQ(Pixel((int)b.x, (int)(b.y + 2)), red);
    EXPECT_EQ(Pixel((int)b.x, (int)(b.y - 2)), red);
    EXPECT_EQ(Pixel((int)b.x, (int)b.y), MakeColor(230, 230, 160));
    // The amoeba over the dish: stamina 16.5 of 22 on a fresh ring.
    EXPECT_EQ(Pixel(310, 245), MakeColor(60, 160, 210));
}

// A whole round through the main loop, from the moment the setup hands over to play.
struct RoundRun {
    zt::TempDir dir;
    unsigned endPass = 0;
    int endScreen = 0;
    unsigned boostPass = 600;
};

bool BeforePass(unsigned pass, void* context) {
    RoundRun& run = *static_cast<RoundRun*>(context);
    if (pass == 0) {
        // What the setup's start leaves with every level at 3.
        screenState = ScreenPlay;
        growthPower = 16;
        poisonResistance = 1.0f;
        staminaMax = 22;
        amoebaFluidity = 1.5f;
        amoebaSpeed = 3.0f;
        amoebaStamina = 16.5f;
        restPoints = 2;
        paramLevel[3] = 3;
    }
    if (pass == run.boostPass) comboCount = 1500; // for the picture only
    // Sweep the dish: turn every 45 passes through right, down, left, up.
    static const int turns[] = {PadRight, PadDown | PadRight, PadDown, PadLeft, PadUp | PadLeft,
                                PadUp,    PadRight | PadUp,   PadDown};
    PlatformSetKeys(turns[pass / 45 % 8], false);
    if (run.endPass == 0 && pass > 0 && screenState != ScreenPlay) {
        run.endPass = pass;
        run.endScreen = screenState;
    }
    return pass < 4200 && (run.endPass == 0 || pass < run.endPass + 2);
}

void AfterPass(unsigned pass, void* context) {
    RoundRun& run = *static_cast<RoundRun*>(context);
    if (pass == 30 || pass == run.boostPass || pass == 3900 ||
        (run.endPass == 0 && pass % 500 == 0))
        PlatformSaveFrame((run.dir / ("play-" + std::to_string(pass) + ".png")).c_str());
}

TEST(PlayRound, WholeRoundRunsToItsEndThroughTheMainLoop) {
    RoundRun run;
    PlatformConfig c;
    c.headless = true;
    c.seeded = true;
    c.seed = 21;
    c.mediaRoot = ZENTARIS_MEDIA_DIR;
    PlatformConfigure(c);
    LoopHooks hooks;
    hooks.beforePass = BeforePass;
    hooks.afterPass = AfterPass;
    hooks.context = &run;
    ASSERT_EQ(RunGame(&hooks), 0);
    if (getenv("ZENTARIS_KEEP_TEMP")) printf("shots in %s\n", run.dir.path.c_str());

    ASSERT_NE(run.endPass, 0u) << "the round never ended";
    EXPECT_EQ(amoebaAlive, 0);
    EXPECT_LE(roundFrames, 3999);
    EXPECT_GT(eatenCount, 0);
    EXPECT_GT(score, 0u);
    EXPECT_EQ(run.endScreen, roundEndReason == 0 ? ScreenDryUp : ScreenNiceGame);
    EXPECT_TRUE(roundEndReason != 1 || roundFrames == 3999);
    EXPECT_TRUE(zt::FileExists(run.dir / "play-30.png"));
}

} // namespace
