// SPDX-License-Identifier: MIT
// The bacteria's frame: moving, ageing, breeding, eating, scoring and the round's endings.
#include "base/assets.h"
#include "base/session_state.h"
#include "base/setup_state.h"
#include "platform/platform.h"
#include "platform/platform_control.h"
#include "round/play_screen.h"
#include "round/reach.h"
#include "round/round_state.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <sstream>

namespace {

// The tests write a chosen situation straight into gRound and gSetup, run StepBacteria for one or
// more frames and compare the state left behind. Where sounds or the next screen matter,
// PlayRoundCues follows the step, and the platform's trace file, held in these shared variables
// for the whole suite, is read back to see what was played. Chance is tested either by repeating a
// setup until the event occurs or by comparing totals with statistical bounds. The closing
// Distances tests need no media and compare the fast geometry helpers with a direct calculation.
zt::TempDir* media = nullptr;
FILE* trace = nullptr;
std::string tracePath;

// Filler bacteria sit far below the amoeba; filling every other slot leaves no room to breed.
constexpr float FillerX = 310, FillerY = 380;

// Two conventions run through the fixture: age 0 marks a free slot, and the three colour counters
// must agree with the live slots. A test that changes slots by hand has to keep both.
class Bacteria : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        media = new zt::TempDir;
        // Empty files are enough, because the tests look only at the names in the trace. They are
        // written before the LoadSound calls that name them.
        const char* files[] = {"se-013.mp3", "yooo.mp3", "status1.wav", "buuu.wav", "soft-003.mp3"};
        for (const char* f : files) zt::WriteFile(*media / f, "");
        // The seed is set once for the suite, not per test, so the random numbers a test draws can
        // depend on which tests ran before it.
        zt::StartMedia(11, media->path);
        sndSe013 = LoadSound("media\\se-013.mp3");
        sndYooo = LoadSound("media\\yooo.mp3");
        sndStatus1 = LoadSound("media\\status1.wav");
        sndBuuu = LoadSound("media\\buuu.wav");
        sndSoft003 = LoadSound("media\\soft-003.mp3");
        tracePath = *media / "trace.txt";
        trace = fopen(tracePath.c_str(), "w");
        // Line buffering lets Events and traceMark read the file while it is still open for
        // writing: a finished line is already on disk. The call must come before the first write
        // to the stream.
        setvbuf(trace, nullptr, _IOLBF, 0);
        PlatformSetTraceFile(trace);
    }
    static void TearDownTestSuite() {
        // The platform lets go of the stream before it is closed, so EndMedia cannot write to a
        // dead FILE. The folder holding the trace goes last.
        PlatformSetTraceFile(nullptr);
        fclose(trace);
        EndMedia();
        delete media;
    }

    // Table-driven tests call this again at the top of each case, so a case must set its own
    // values after the call, not before it.
    void SetUp() override {
        ResetRound();
        // ResetRound leaves live bacteria in the dish. Emptying the slots means zeroing the
        // counters as well, or they would still include the bacteria removed here.
        for (Bacterium& b : gRound.bacteria) b.age = 0;
        gRound.greenCount = gRound.redCount = gRound.blueCount = 0;
        // As the setup screen starts a round with every level at 3.
        for (int& level : gSetup.paramLevel) level = 3;
        gSetup.restPoints = 2;
        gRound.growthPower = 16;
        gRound.poisonResistance = 1.0f;
        gRound.staminaMax = 22;
        gRound.amoebaFluidity = 1.5f;
        gRound.amoebaSpeed = 3.0f;
        gRound.amoebaStamina = 16.5f;
        gSession.screenState = ScreenPlay;
        gSession.nextScreen = 0;
        // Taken last, so that nothing traced during the setup counts as an event of the test.
        traceMark = zt::ReadFile(tracePath).size();
    }

    // The round's step as the play screen runs it: the rules, then the sounds and the
    // hand-over to the end screen that their cues ask for.
    static void Step() {
        StepBacteria();
        PlayRoundCues();
    }

    // Sound and music events since the test began, without their pass numbers.
    std::vector<std::string> Events() {
        std::vector<std::string> out;
        std::istringstream in(zt::ReadFile(tracePath).substr(traceMark));
        std::string pass, event, rest;
        // Reading the pass and the event skips white space, while getline keeps the blank before
        // the argument. Joining them again gives "sound media/buuu.wav", and plain "music-stop"
        // where nothing follows.
        while (in >> pass >> event) {
            std::getline(in, rest);
            if (event == "sound" || event == "music-stop") out.push_back(event + rest);
        }
        return out;
    }

    // Adds to the counter of the new colour without taking off a bacterium already in the slot. A
    // caller that overwrites a live one and cares about the counts must subtract it first, as
    // eatOne does.
    static void Put(int slot, float x, float y, int age, int colour) {
        gRound.bacteria[slot] = {x, y, age, colour};
        if (colour == Green) gRound.greenCount += 1;
        if (colour == Red) gRound.redCount += 1;
        if (colour == Blue) gRound.blueCount += 1;
    }
    // A bacterium right on body point 0: it touches the body whichever way it steps.
    static void PutAtMouth(int slot, int colour, int age = 50) {
        Put(slot, gRound.amoebaBody[0].x, gRound.amoebaBody[0].y, age, colour);
    }
    // Call this after placing the bacteria under test, since it takes whatever slots are still
    // free. The fillers also keep the dish populated, so eating the test bacterium does not lead
    // to a wipe-out.
    static void FillTheRest() {
        for (int j = 0; j < 1500; ++j)
            if (gRound.bacteria[j].age == 0) Put(j, FillerX, FillerY, 1, Green);
    }
    // Runs the rules alone: cues raised in these frames are not played and lead to no screen
    // change. Use Step where the trace or nextScreen is checked.
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) StepBacteria();
    }

    size_t traceMark = 0;
};

// One scoring situation: boost and rest go into boostLevel and restPoints, and gain is what the
// single eat must add to before, modulo 2^32.
struct ScoreCase {
    const char* name;
    int boost;
    int rest;
    uint32_t before;
    uint32_t gain;
};

// The eat raises the combo from 9 to 10 with a frame average of 2, so the bracket is 2 * 3 * 150 +
// 10 = 910. Red at enemy level 3 multiplies it by 6, giving 5460, where green at level 1
// multiplies by 1. Rest points are added after the doubling: 2 * 5460 + 20000 = 30920.
TEST_F(Bacteria, RedEatAtLevelThreeScoresTheWorkedExample) {
    const ScoreCase cases[] = {
        {"plain", 0, 0, 0, 5460},
        {"rest points add 10000 each", 0, 2, 1000, 5460 + 20000},
        {"boost doubles the base only", 40, 2, 0, 10920 + 20000},
        {"the score wraps at 2^32", 0, 3, 0xFFFFFFFFu - 100, 5460 + 30000},
    };
    for (const ScoreCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        gRound.enemyLevel = 3;
        gRound.eatsPerFrame[0] = gRound.eatsPerFrame[1] = gRound.eatsPerFrame[2] = 2;
        gSetup.paramLevel[3] = 3;
        gRound.comboCount = 9;
        // Any time left on the timer makes this eat continue the combo. At 0 it would start again
        // at 1 and clear the boost that the third case needs.
        gRound.comboTimer = 5;
        gRound.nextComboMilestone = 100;
        gRound.boostLevel = c.boost;
        gSetup.restPoints = c.rest;
        gRound.score = c.before;
        PutAtMouth(0, Red);
        FillTheRest();
        StepBacteria();
        // In the wrapping case 4294967195 + 35460 passes 2^32 and leaves 35359. The cast keeps the
        // expected sum in the same 32 bits.
        EXPECT_EQ(gRound.score, (uint32_t)(c.before + c.gain));
        EXPECT_EQ(gRound.comboCount, 10);
        EXPECT_EQ(gRound.comboTimer, 22);
        EXPECT_EQ(gRound.comboLabelTimer, 24);
        EXPECT_EQ(gRound.boostLevel, c.boost);
        EXPECT_EQ(gRound.eatenCount, 1);
        EXPECT_EQ(gRound.redCount, 0);
        EXPECT_EQ(gRound.framesSinceEat, 0);
        EXPECT_EQ(gRound.maxCombo, 10);
        EXPECT_EQ(gRound.eatsPerFrame[2], 1);
        EXPECT_EQ(gRound.levelProgress, c.boost ? 2 : 1);
        EXPECT_NEAR(gRound.amoebaStamina, 16.5 - 0.212 / 45, 1e-5);
        EXPECT_TRUE(Events().empty());
    }
}

// The average is a whole-number division over the three frames before this one: 2 / 3 gives 0 and
// 8 / 3 gives 2. For {2, 3, 4} each eat is worth 3 * 3 * 150 = 1350 plus its combo number, so the
// pair pays 1351 + 1352 = 2703.
TEST_F(Bacteria, FrameAverageOfTheLastThreeFramesScalesEveryEatOfTheFrame) {
    struct Case {
        int eats[3];
        int average;
    } cases[] = {{{2, 3, 4}, 3}, {{1, 1, 0}, 0}, {{0, 0, 8}, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.average);
        SetUp();
        gSetup.restPoints = 0;
        for (int i = 0; i < 3; ++i) gRound.eatsPerFrame[i] = c.eats[i];
        // Two eats in the frame: a new combo (1) and its second eat (2), both green.
        PutAtMouth(0, Green);
        PutAtMouth(1, Green);
        FillTheRest();
        StepBacteria();
        uint32_t perCombo = (uint32_t)c.average * 3 * 150;
        EXPECT_EQ(gRound.score, (perCombo + 1) + (perCombo + 2));
        EXPECT_EQ(gRound.maxFrameAverage, c.average);
        // The window moves up one place and takes in this frame's two eats at its end, so they
        // count toward the average only from the next frame on.
        EXPECT_EQ(gRound.eatsPerFrame[0], c.eats[1]);
        EXPECT_EQ(gRound.eatsPerFrame[1], c.eats[2]);
        EXPECT_EQ(gRound.eatsPerFrame[2], 2);
    }
}

TEST_F(Bacteria, MilestonesPayTheBonusAndEveryThousandthStartsTheBoost) {
    gSetup.restPoints = 0;
    gRound.enemyLevel = 1;
    FillTheRest();
    // Eats one green bacterium as if comboBefore eats had gone before, and returns the points
    // gained. The unsigned subtraction would stay right even if the score wrapped.
    auto eatOne = [](int comboBefore) {
        // Slot 0 is a filler or, after an eat, free or a filler's child.
        if (gRound.bacteria[0].age > 0) gRound.greenCount -= 1;
        PutAtMouth(0, Green);
        gRound.comboCount = comboBefore;
        if (comboBefore > 0) gRound.comboTimer = 10;
        uint32_t before = gRound.score;
        Step();
        return gRound.score - before;
    };

    gRound.nextComboMilestone = 100;
    EXPECT_EQ(eatOne(99), 100u + 100000u);
    EXPECT_EQ(gRound.comboFlash, 60);
    EXPECT_EQ(gRound.nextComboMilestone, 200);
    EXPECT_EQ(gRound.boostLevel, 0);
    EXPECT_EQ(Events(), std::vector<std::string>{"sound media/se-013.mp3"});

    // Moving the mark forward hides the first milestone's sound, so the next check sees only what
    // the thousandth eat plays.
    traceMark = zt::ReadFile(tracePath).size();
    gRound.nextComboMilestone = 1000;
    EXPECT_EQ(eatOne(999), 1000u + 100000u) << "the 1000th eat is not yet doubled";
    EXPECT_EQ(gRound.boostLevel, 40);
    EXPECT_EQ(gRound.nextComboMilestone, 1100);
    EXPECT_EQ(Events(), std::vector<std::string>{"sound media/yooo.mp3"});

    EXPECT_EQ(eatOne(1000), 2u * 1001u) << "the 1001st eat scores double";
    EXPECT_EQ(gRound.boostLevel, 40);

    gRound.comboTimer = 0; // the combo lapses
    // Three eats in consecutive frames have filled the window with {1, 1, 1}, an average of 1.
    // Left alone, the next eat would pay 1 * 3 * 150 + 1 = 451 instead of the 1 expected below.
    gRound.eatsPerFrame[0] = gRound.eatsPerFrame[1] = gRound.eatsPerFrame[2] = 0;
    if (gRound.bacteria[0].age > 0) gRound.greenCount -= 1;
    PutAtMouth(0, Green);
    uint32_t before = gRound.score;
    Step();
    EXPECT_EQ(gRound.score - before, 1u) << "a new combo clears the boost before scoring";
    EXPECT_EQ(gRound.comboCount, 1);
    EXPECT_EQ(gRound.boostLevel, 0);
    EXPECT_EQ(gRound.maxCombo, 1001);
}

// An eat in frame F sets the timer to 22, so another in F + 22 still makes the combo 2, while one
// in F + 23 starts a new combo at 1.
TEST_F(Bacteria, ComboContinuesForTwentyTwoFramesAfterAnEat) {
    struct Case {
        int later;
        int combo;
    } cases[] = {{1, 2}, {22, 2}, {23, 1}, {40, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.later);
        SetUp();
        PutAtMouth(0, Blue);
        FillTheRest();
        StepBacteria(); // frame F
        ASSERT_EQ(gRound.comboCount, 1);
        // The second eat's own step is the last of the frames counted, hence one fewer here; for
        // later = 1 nothing runs in between.
        Frames(c.later - 1);
        PutAtMouth(0, Blue);
        StepBacteria(); // frame F + later
        EXPECT_EQ(gRound.comboCount, c.combo);
        EXPECT_EQ(gRound.eatenCount, 2);
    }
}

// The step counts living bacteria before the eat takes effect, so bacteriaAlive is still 1 after
// the last one is eaten. Only the following step finds the dish empty and ends the round.
TEST_F(Bacteria, WipeOutComesOneFrameAfterTheLastEat) {
    PutAtMouth(0, Green);
    gRound.roundFrames = 100;
    Step();
    EXPECT_EQ(gRound.eatenCount, 1);
    EXPECT_EQ(gRound.bacteriaAlive, 1);
    EXPECT_EQ(gRound.amoebaAlive, 1);
    EXPECT_EQ(gSession.nextScreen, 0);
    EXPECT_EQ(gRound.roundFrames, 101);

    gSession.inputWait = 0;
    Step();
    EXPECT_EQ(gRound.bacteriaAlive, 0);
    EXPECT_EQ(gRound.amoebaAlive, 0);
    EXPECT_EQ(gRound.roundEndReason, 2);
    EXPECT_EQ(gSession.nextScreen, ScreenNiceGame);
    EXPECT_EQ(gSession.inputWait, NowMillis());
    EXPECT_EQ(gRound.roundFrames, 101) << "the ending frame is not counted";
    EXPECT_EQ(Events(), (std::vector<std::string>{"music-stop", "sound media/soft-003.mp3"}));
}

// The eat takes stamina from 3.002 to below 3, which ends the round as dried up. The next step
// finds the dish empty, but must leave the end reason and the chosen screen alone.
TEST_F(Bacteria, DryingUpOnTheLastEatWinsOverTheWipeOut) {
    PutAtMouth(0, Green);
    gRound.amoebaStamina = 3.002f;
    // With time left, the eat does not start a new combo, which would clear the boost by itself.
    // The boost of 0 checked below therefore comes from drying up.
    gRound.comboTimer = 3;
    gRound.nextComboMilestone = 100;
    gRound.boostLevel = 40;
    Step();
    EXPECT_LT(gRound.amoebaStamina, 3);
    EXPECT_EQ(gRound.amoebaAlive, 0);
    EXPECT_EQ(gRound.roundEndReason, 0);
    EXPECT_EQ(gSession.nextScreen, ScreenDryUp);
    EXPECT_EQ(gRound.boostLevel, 0);
    Step();
    EXPECT_EQ(gRound.bacteriaAlive, 0);
    EXPECT_EQ(gRound.roundEndReason, 0);
    EXPECT_EQ(gSession.nextScreen, ScreenDryUp);
    EXPECT_EQ(Events(), (std::vector<std::string>{"music-stop", "sound media/buuu.wav",
                                                  "sound media/soft-003.mp3"}));
}

// A level up in a running round leaves levelProgress at 0 after that frame's own count, as the
// next test shows. Here the round ends in the same frame and the count is left out, so -1 remains.
// Level 10 is the top: no rise and no sound.
TEST_F(Bacteria, TimeOverLeavesTheClockAt3999AndTheLevelStillRisesOnce) {
    struct Case {
        int level;
        int levelAfter;
        int progressAfter;
        bool levelUp;
    } cases[] = {{5, 6, -1, true}, {10, 10, 399, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        SetUp();
        FillTheRest();
        gRound.roundFrames = 3999;
        gRound.levelProgress = 400;
        gRound.enemyLevel = c.level;
        Step();
        EXPECT_EQ(gRound.amoebaAlive, 0);
        EXPECT_EQ(gRound.roundEndReason, 1);
        EXPECT_EQ(gSession.nextScreen, ScreenNiceGame);
        EXPECT_EQ(gRound.roundFrames, 3999);
        EXPECT_EQ(gRound.enemyLevel, c.levelAfter);
        EXPECT_EQ(gRound.levelProgress, c.progressAfter);
        std::vector<std::string> expected = {"music-stop", "sound media/soft-003.mp3"};
        if (c.levelUp) expected.push_back("sound media/status1.wav");
        EXPECT_EQ(Events(), expected);
        // From then on both clocks stand still.
        Frames(5);
        EXPECT_EQ(gRound.roundFrames, 3999);
        EXPECT_EQ(gRound.levelProgress, c.progressAfter);
        EXPECT_EQ(gRound.enemyLevel, c.levelAfter);
    }
}

// Progress gains 1 a frame and the level rises in the frame after it reaches 400, hence 401
// frames. A boost makes the gain 2, so 200 frames reach 400 and the 201st raises the level.
TEST_F(Bacteria, LevelRisesAfter401FramesAndTwiceAsFastWhileBoosted) {
    FillTheRest();
    Frames(400);
    EXPECT_EQ(gRound.enemyLevel, 1);
    Frames(1);
    EXPECT_EQ(gRound.enemyLevel, 2);
    EXPECT_EQ(gRound.levelUpFlash, 60);
    EXPECT_EQ(gRound.levelProgress, 0);
    gRound.boostLevel = 40;
    Frames(200);
    EXPECT_EQ(gRound.enemyLevel, 2);
    Frames(1);
    EXPECT_EQ(gRound.enemyLevel, 3);
}

// Each full 31 frames without an eat add 0.8: 62 frames take 10 to 11.6, and 30 frames add
// nothing. The last gain is cut at staminaMax, so 21.9 becomes 22 and not 22.7.
TEST_F(Bacteria, StaminaRegrowsEvery31FramesWithoutAnEatUpToTheMaximum) {
    struct Case {
        float before;
        int frames;
        float after;
    } cases[] = {{10, 30, 10}, {10, 31, 10.8f}, {10, 62, 11.6f}, {21.9f, 31, 22}, {22, 93, 22}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frames);
        SetUp();
        FillTheRest();
        gRound.amoebaStamina = c.before;
        Frames(c.frames);
        EXPECT_FLOAT_EQ(gRound.amoebaStamina, c.after);
    }
}

// Children may breed too, so the expected births are the chance times the turns actually taken,
// summed over the frames. At level 1 that is roughly 50000 * 12 / 12001, about 50 births with a
// sigma near 7, so the bound is about 35 either way.
TEST_F(Bacteria, BreedingChanceGrowsWithLevelAndBoost) {
    struct Case {
        int level, boost;
        double chance;
    } cases[] = {{1, 0, 12.0 / 12001}, {10, 40, 70.0 / 12001}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        SetUp();
        // Young green parents near the centre, the amoeba's body far above them.
        for (Point& p : gRound.amoebaBody) p = {310, 60};
        for (int j = 0; j < 500; ++j) Put(j, 300.0f + j % 20, 230.0f + j / 20 % 20, 1, Green);
        gRound.enemyLevel = c.level;
        gRound.levelProgress = -100000; // no level up meanwhile
        gRound.boostLevel = c.boost;
        long turns = 0;
        for (int f = 0; f < 100; ++f) {
            StepBacteria();
            turns += gRound.bacteriaAlive;
        }
        double births = gRound.greenCount - 500;
        double expected = c.chance * turns, sigma = std::sqrt(expected);
        EXPECT_NEAR(births, expected, 5 * sigma);
    }
}

// For red, the distance to the amoeba is 100, so a quarter, a third and a half of the way give
// means of 275, 283.33 and 300. Blue moves a tenth away, to 240. Parents and amoeba share y 240,
// so the vertical mean stays there for every colour.
TEST_F(Bacteria, ChildrenLandByColourNearTowardOrAwayFromTheAmoeba) {
    // Parents at (250, 240), the amoeba's centre 100 to their right.
    struct Case {
        int colour, level;
        float meanX, halfWidthX, halfWidthY;
    } cases[] = {
        {Green, 10, 250, 20, 20},  {Red, 1, 275, 25, 25}, // pulled a quarter of the way
        {Red, 5, 283.33f, 33, 33},                        // a third
        {Red, 10, 300, 50, 50},                           // halfway
        {Blue, 10, 240, 20, 20},                          // pushed a tenth away
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.colour * 100 + c.level);
        double sumX = 0, sumY = 0;
        int children = 0;
        for (int frame = 0; frame < 25; ++frame) {
            // A fresh setup for each frame keeps all the parents at the same point, so the
            // children's positions can be compared with one mean.
            SetUp();
            gRound.amoebaX = 350;
            gRound.amoebaY = 240;
            for (Point& p : gRound.amoebaBody) p = {310, 60};
            gRound.enemyLevel = c.level;
            gRound.boostLevel = 40;
            gRound.comboTimer = 1000;
            // Children take the free slots below their parents: they wait for the next frame.
            for (int j = 500; j < 1500; ++j) Put(j, 250, 240, 1, c.colour);
            StepBacteria();
            for (int j = 0; j < 500; ++j) {
                const Bacterium& b = gRound.bacteria[j];
                if (b.age == 0) continue;
                ASSERT_EQ(b.colour, c.colour);
                // The parent stepped one pixel before it bred.
                ASSERT_LE(std::fabs(b.x - c.meanX), c.halfWidthX + 1.01f);
                ASSERT_LE(std::fabs(b.y - 240), c.halfWidthY + 1.01f);
                sumX += b.x;
                sumY += b.y;
                children += 1;
            }
        }
        ASSERT_GT(children, 60);
        // The allowed error of the mean shrinks with the square root of the number of children:
        // for green, 64 children would allow 20 / 8 * 4 = 10 pixels.
        double spread = c.halfWidthX / std::sqrt(children) * 4;
        EXPECT_NEAR(sumX / children, c.meanX, spread);
        EXPECT_NEAR(sumY / children, 240, spread);
    }
}

// A birth needs a free slot. Even with the highest level and a boost, a full array must keep
// exactly its 1500 bacteria.
TEST_F(Bacteria, FullSlotArrayBreedsNothing) {
    FillTheRest();
    gRound.enemyLevel = 10;
    gRound.boostLevel = 40;
    gRound.comboTimer = 1000;
    Frames(50);
    EXPECT_EQ(gRound.bacteriaAlive, 1500);
    EXPECT_EQ(gRound.greenCount, 1500);
}

// Age 241 is past the limit of 240, so the same step ages it to death and feeds it to the amoeba.
// The green count must fall to 0, not -1, and the eat pays 1 for the combo plus 10000 for the one
// rest point.
TEST_F(Bacteria, BacteriumDyingOfAgeAtTheMouthIsEatenAndCountedOffOnce) {
    gSetup.restPoints = 1;
    PutAtMouth(0, Green, 241);
    StepBacteria();
    EXPECT_EQ(gRound.greenCount, 0);
    EXPECT_EQ(gRound.eatenCount, 1);
    EXPECT_EQ(gRound.comboCount, 1);
    EXPECT_EQ(gRound.score, 1u + 10000u);
    // The step itself draws nothing; the dish then shows it in the colour of age 0: it died
    // before it was seen.
    const uint32_t* px = PlatformBackBuffer();
    const int at = (int)gRound.bacteria[0].y * 640 + (int)(gRound.bacteria[0].x + 2);
    EXPECT_EQ(px[at], 0u);
    DrawBacteria();
    EXPECT_EQ(px[at], MakeColor(30, 120, 20));
}

TEST_F(Bacteria, ChildMayTakeTheSlotItsParentJustLeft) {
    bool born = false;
    // The birth is a matter of chance, 70 in 12001 per attempt at this level and boost, so the
    // setup is repeated until one occurs. Expecting that many attempts to fail throughout is out
    // of proportion: the mean number of births in 3000 would be about 17.
    for (int attempt = 0; attempt < 3000 && !born; ++attempt) {
        SetUp();
        for (Point& p : gRound.amoebaBody) p = {310, 60};
        gRound.enemyLevel = 10;
        gRound.boostLevel = 40;
        gRound.comboTimer = 1000;
        Put(0, 310, 240, 241, Green);
        StepBacteria();
        if (gRound.bacteria[0].age == 0) {
            EXPECT_EQ(gRound.greenCount, 0);
            continue;
        }
        // A live slot 0 can only be the child, because the parent at age 241 dies in this step.
        // The count of 1 is the parent taken off and the child added, and 21 pixels are green's
        // spread of 20 plus the parent's step of 1.
        born = true;
        EXPECT_GE(gRound.bacteria[0].age, 150);
        EXPECT_LE(gRound.bacteria[0].age, 200);
        EXPECT_EQ(gRound.bacteria[0].colour, Green);
        EXPECT_EQ(gRound.greenCount, 1);
        EXPECT_NEAR(gRound.bacteria[0].x, 310, 21);
        EXPECT_NEAR(gRound.bacteria[0].y, 240, 21);
        for (int j = 1; j < 1500; ++j) EXPECT_EQ(gRound.bacteria[j].age, 0);
    }
    EXPECT_TRUE(born);
}

// Every change is made due beforehand: one bacterium is over age at the mouth, breeding is at its
// likeliest and stamina regrowth is long overdue. With amoebaAlive at 0 none of it may happen, and
// the over-age bacterium is held at 240.
TEST_F(Bacteria, NothingDiesBreedsOrIsEatenOnceTheRoundHasEnded) {
    gRound.amoebaAlive = 0;
    PutAtMouth(0, Red, 241);
    for (int j = 1; j < 400; ++j) Put(j, FillerX, FillerY, 230, Blue);
    gRound.enemyLevel = 10;
    gRound.boostLevel = 40;
    gRound.roundFrames = 1234;
    gRound.levelProgress = 77;
    gRound.framesSinceEat = 100;
    gRound.amoebaStamina = 10;
    Frames(150);
    EXPECT_EQ(gRound.eatenCount, 0);
    EXPECT_EQ(gRound.redCount, 1);
    EXPECT_EQ(gRound.blueCount, 399);
    EXPECT_EQ(gRound.bacteria[0].age, 240);
    EXPECT_EQ(gRound.roundFrames, 1234);
    EXPECT_EQ(gRound.amoebaStamina, 10);
    EXPECT_TRUE(Events().empty());
}

TEST_F(Bacteria, ColourCountsMatchTheLiveSlotsThroughAWholeRound) {
    // Brings back the starting bacteria that SetUp removed. It also resets the round's values, so
    // the amoeba's settings have to follow it.
    ResetRound();
    gRound.staminaMax = 18;
    gRound.amoebaStamina = 13.5f;
    gRound.amoebaFluidity = 1.0f;
    gRound.amoebaSpeed = 4.0f;
    gRound.poisonResistance = 1.2f;
    gRound.growthPower = 26;
    std::mt19937 keys(3);
    int bits = 0;
    bool ended = false;
    // The clock ends a round at 3999 at the latest, so 4600 frames cover the whole round and
    // several hundred frames after its end.
    for (int frame = 0; frame < 4600; ++frame) {
        if (frame % 17 == 0) bits = (int)(keys() % 16);
        PlatformSetKeys(bits, false);
        StepBacteria();
        StepAmoeba();
        // Indexed by colour, 1 to 3; entry 0 stays unused. The recount in each frame catches a
        // birth, death or eat that misses its counter in the very frame it happens.
        int counts[4] = {0, 0, 0, 0};
        for (const Bacterium& b : gRound.bacteria) {
            if (b.age <= 0) continue;
            ASSERT_LE(b.age, 240);
            ASSERT_GE(b.colour, 1);
            ASSERT_LE(b.colour, 3);
            ASSERT_LE(RoundedDistance(b.x, b.y, DishX, DishY), 195.0f);
            counts[b.colour] += 1;
        }
        ASSERT_EQ(gRound.greenCount, counts[Green]) << "frame " << frame;
        ASSERT_EQ(gRound.redCount, counts[Red]) << "frame " << frame;
        ASSERT_EQ(gRound.blueCount, counts[Blue]) << "frame " << frame;
        ASSERT_GE(gRound.enemyLevel, 1);
        ASSERT_LE(gRound.enemyLevel, 10);
        ended = ended || gRound.amoebaAlive == 0;
    }
    PlatformSetKeys(0, false);
    EXPECT_TRUE(ended);
    EXPECT_GT(gRound.eatenCount, 0);
}

// The quick reach and wall tests must answer exactly as the plain rounded distance does.
float PlainDistance(float ax, float ay, float bx, float by) {
    float dx = ax - bx, dy = ay - by;
    return (float)std::sqrt((double)dx * dx + (double)dy * dy);
}

TEST(Distances, QuickComparisonsAgreeWithTheRoundedDistance) {
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> pos(100, 500), angle(0, 6.2831853f);
    std::uniform_int_distribution<int> ulps(-3, 3);
    std::uniform_real_distribution<float> within(0.998f, 1.0f);
    const float limits[] = {195, 205, 200, 3.3854167f, 2.0f, 4.5f};
    for (float limit : limits) {
        for (int i = 0; i < 20000; ++i) {
            float ax = pos(rng), ay = pos(rng), a = angle(rng);
            // Right at the limit, a few float steps either way; or a little inside it, where
            // the float sum of squares stops answering alone.
            float r = i % 4 == 1 ? limit * within(rng) : limit;
            // Moves r by up to three neighbouring float values: k = 2 takes two steps up, k = -3
            // three steps down, and 0 leaves it alone.
            for (int k = ulps(rng); k != 0; k += k > 0 ? -1 : 1)
                r = std::nextafter(r, k > 0 ? 1e9f : 0.0f);
            float bx = ax + r * std::cos(a), by = ay + r * std::sin(a);
            if (i % 4 == 0) by = ay, bx = ax + r; // exact ties along an axis
            // Measured from the stored coordinates, because rounding bx and by may shift the
            // distance away from r. Both comparisons are strict: at exactly the limit a point is
            // neither nearer nor farther.
            float d = PlainDistance(ax, ay, bx, by);
            ASSERT_EQ(NearerThan(ax, ay, bx, by, limit), d < limit);
            ASSERT_EQ(FartherThan(ax, ay, bx, by, limit), d > limit);
            ASSERT_EQ(RoundedDistance(ax, ay, bx, by), d);
        }
    }
}

TEST(Distances, BodyTouchAgreesWithTestingEveryPoint) {
    std::mt19937 rng(9);
    std::uniform_real_distribution<float> unit(-1, 1);
    for (int ring = 0; ring < 200; ++ring) {
        float cx = 310 + 150 * unit(rng), cy = 240 + 150 * unit(rng), radius = 10 + 10 * unit(rng);
        for (int i = 0; i < 31; ++i)
            gRound.amoebaBody[i] = {cx + radius * std::cos(i * 0.2094395f) + unit(rng),
                                    cy + radius * std::sin(i * 0.2094395f) + unit(rng)};
        // The terms give a reach between 3.35 and about 4.08, a different one for each ring.
        float reach = 2 / (1.25f + unit(rng) * 0.25f) + 2 + (12 + 8 * unit(rng)) / 240;
        // Must follow the writing of the ring, since MeasureBody takes its points from gRound; a
        // new ring needs a new measurement.
        const BodyReach body = WidenBody(MeasureBody(), reach);
        for (int k = 0; k < 500; ++k) {
            const Point& p = gRound.amoebaBody[k % 31];
            // Places the test point within 0.01 of the reach from one body point, where a shortcut
            // would go wrong first. Every fifth point is instead taken from an 80 by 80 square
            // around the ring, to cover clear hits and misses.
            float a = 3.14159265f * unit(rng), r = reach + 0.01f * unit(rng);
            float x = p.x + r * std::cos(a), y = p.y + r * std::sin(a);
            if (k % 5 == 0) x = cx + 40 * unit(rng), y = cy + 40 * unit(rng);
            bool plain = false;
            for (const Point& q : gRound.amoebaBody)
                plain = plain || reach > PlainDistance(x, y, q.x, q.y);
            ASSERT_EQ(TouchesBody(body, x, y), plain);
        }
    }
}

} // namespace
