// SPDX-License-Identifier: MIT
// The amoeba: steering, damping, the springs of its body, its colour and combo label.
#include "base/assets.h"
#include "base/session_state.h"
#include "platform/platform.h"
#include "platform/platform_control.h"
#include "round/reach.h"
#include "round/round_state.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

namespace {

class Amoeba : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        zt::StartMedia(2);
        font24 = CreateFontToHandle(24, 2);
    }
    static void TearDownTestSuite() { EndMedia(); }

    void SetUp() override {
        ResetRound();
        PlatformSetKeys(0, false);
        ClearScreen();
    }
    void TearDown() override { PlatformSetKeys(0, false); }

    static uint32_t Pixel(float x, float y) { return PlatformBackBuffer()[(int)y * 640 + (int)x]; }

    // One frame of the amoeba as the play screen runs it: the step, then its drawing.
    static void StepAndDraw() {
        StepAmoeba();
        DrawAmoeba();
    }

    // The texts one frame of the amoeba draws, as "X Y SIZE R G B TEXT" lines.
    static std::vector<std::string> TextsOfOneStep() {
        return zt::Lines(zt::CaptureTexts(StepAndDraw));
    }
};

TEST_F(Amoeba, RingRightAfterTheResetIsACircleOfRadius20) {
    for (int i = 0; i < 31; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(RoundedDistance(gRound.amoebaBody[i].x, gRound.amoebaBody[i].y, 310, 240), 20,
                    1e-4);
    }
    EXPECT_EQ(gRound.amoebaBody[0].x, 330);
    EXPECT_EQ(gRound.amoebaBody[0].y, 240);
    EXPECT_EQ(gRound.amoebaBody[30].x, gRound.amoebaBody[0].x);
    EXPECT_EQ(gRound.amoebaBody[30].y, gRound.amoebaBody[0].y);
    // Every point already sits on its place: a call without keys moves none of them.
    Point before[31];
    std::copy(gRound.amoebaBody, gRound.amoebaBody + 31, before);
    StepAmoeba();
    for (int i = 0; i < 31; ++i) {
        EXPECT_EQ(gRound.amoebaBody[i].x, before[i].x) << i;
        EXPECT_EQ(gRound.amoebaBody[i].y, before[i].y) << i;
    }
}

TEST_F(Amoeba, HeldKeyDrivesTheVelocityTowardNineTenthsOfTheSpeed) {
    PlatformSetKeys(PadRight, false);
    StepAmoeba();
    EXPECT_FLOAT_EQ(gRound.amoebaX, 310.3f);
    EXPECT_FLOAT_EQ(gRound.amoebaVX, 0.27f);
    for (int i = 0; i < 80; ++i) StepAmoeba();
    EXPECT_NEAR(gRound.amoebaVX, 2.7f, 1e-3);
    EXPECT_EQ(gRound.amoebaVY, 0);
    PlatformSetKeys(0, false);
    float v = gRound.amoebaVX;
    StepAmoeba();
    EXPECT_FLOAT_EQ(gRound.amoebaVX, v * 0.9f);
}

TEST_F(Amoeba, OppositeKeysCancelAndTheLimitsHold) {
    struct Case {
        int keys;
        float vx, vy, speed;
        float vxAfter, vyAfter;
    } cases[] = {
        {PadUp | PadDown, 0, 1, 3, 0, 0.9f},
        {PadLeft | PadRight, -1, 0, 3, -0.9f, 0},
        // At the limit the first change is clipped, the second then takes it back.
        {PadUp | PadDown, 0, -2.9f, 3, 0, -2.43f},
        {PadRight, 2.95f, 0, 3, 2.7f, 0},
        {PadUp, 0, -4, 4, 0, -3.6f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        SetUp();
        gRound.amoebaSpeed = c.speed;
        gRound.amoebaVX = c.vx;
        gRound.amoebaVY = c.vy;
        PlatformSetKeys(c.keys, false);
        StepAmoeba();
        EXPECT_NEAR(gRound.amoebaVX, c.vxAfter, 1e-5);
        EXPECT_NEAR(gRound.amoebaVY, c.vyAfter, 1e-5);
    }
}

TEST_F(Amoeba, MoveBeyond205FromTheDishCentreIsUndone) {
    struct Case {
        float x, vx;
        float xAfter;
    } cases[] = {{514, 1, 515}, {514.5f, 1, 514.5f}, {106, -1, 105}, {105.5f, -1, 105.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        SetUp();
        gRound.amoebaX = c.x;
        gRound.amoebaVX = c.vx;
        gRound.amoebaVY = 0;
        StepAmoeba();
        EXPECT_EQ(gRound.amoebaX, c.xAfter);
        EXPECT_EQ(gRound.amoebaY, 240);
        EXPECT_FLOAT_EQ(gRound.amoebaVX, c.vx * 0.9f) << "the velocity only decays";
    }
}

TEST_F(Amoeba, EndedRoundNoLongerSteers) {
    gRound.amoebaAlive = 0;
    gRound.amoebaVX = 2;
    PlatformSetKeys(PadRight, false);
    StepAmoeba();
    EXPECT_EQ(gRound.amoebaX, 310);
    EXPECT_FLOAT_EQ(gRound.amoebaVX, 1.8f);
}

TEST_F(Amoeba, BodyPointsSpringTowardTheirPlacesWithinTheSpeed) {
    // Stamina 10: the places are a circle of radius 10, the points still on radius 20.
    gRound.amoebaStamina = 10;
    gRound.amoebaSpeed = 3;
    gRound.amoebaFluidity = 1.5f;
    StepAmoeba();
    // Point 0: offset -10 along x, distance 20: move = 3 * 1.5 * -10 / 20 = -2.25.
    EXPECT_FLOAT_EQ(gRound.amoebaBody[0].x, 327.75f);
    EXPECT_FLOAT_EQ(gRound.amoebaBody[0].y, 240);
    // A far point is pulled by no more than the speed on each axis.
    SetUp();
    gRound.amoebaBody[7] = {310, 400};
    StepAmoeba();
    Point place = {(float)(310 + std::cos(DegToRad(84)) * 20),
                   (float)(240 + std::sin(DegToRad(84)) * 20)};
    EXPECT_FLOAT_EQ(gRound.amoebaBody[7].y, 397);
    EXPECT_GT(gRound.amoebaBody[7].x, 310);
    EXPECT_LT(gRound.amoebaBody[7].x, place.x);
}

TEST_F(Amoeba, BodyPointsStayWithin200OfTheDishCentre) {
    gRound.amoebaX = 310 + 195;
    gRound.amoebaBody[0] = {310 + 199.5f, 240};
    gRound.amoebaStamina = 20; // its place is at 215 from the dish centre
    StepAmoeba();
    EXPECT_EQ(gRound.amoebaBody[0].x, 509.5f);
    EXPECT_EQ(gRound.amoebaBody[30].x, 509.5f) << "point 30 repeats point 0";
}

TEST_F(Amoeba, PointOnTheCentreIsLeftWhereItIs) {
    gRound.amoebaBody[5] = {gRound.amoebaX, gRound.amoebaY};
    StepAmoeba();
    EXPECT_EQ(gRound.amoebaBody[5].x, 310);
    EXPECT_EQ(gRound.amoebaBody[5].y, 240);
    for (const Point& p : gRound.amoebaBody) EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
}

TEST_F(Amoeba, ColourShowsTheStaminaAndTheFlash) {
    struct Case {
        float stamina;
        int max, flash;
        int r, g, b;
    } cases[] = {
        {22, 22, 0, 0, 190, 240},
        {3, 22, 0, 207, 86, 136},
        {22, 22, 60, 0, 250, 240},
        {11, 22, 10, 120, 140, 180},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stamina);
        SetUp();
        gRound.amoebaStamina = c.stamina;
        gRound.staminaMax = c.max;
        gRound.comboFlash = c.flash;
        // Points already on the circle of this stamina: the fan's centre is the amoeba's.
        for (int i = 0; i < 31; ++i)
            gRound.amoebaBody[i] = {(float)(310 + std::cos(DegToRad(12.0f * i)) * c.stamina),
                                    (float)(240 + std::sin(DegToRad(12.0f * i)) * c.stamina)};
        StepAndDraw();
        EXPECT_EQ(Pixel(310, 240 + 1), MakeColor(c.r, c.g, c.b));
        EXPECT_EQ(gRound.comboFlash, c.flash > 0 ? c.flash - 2 : 0);
    }
}

TEST_F(Amoeba, ComboLabelIsCentredOverTheFanCentreWhileItsTimerRuns) {
    gRound.comboCount = 1234;
    gRound.comboLabelTimer = 2;
    std::vector<std::string> texts = TextsOfOneStep();
    ASSERT_EQ(texts.size(), 1u);
    int w = MeasureTextWithFont(font24, "x%d", 1234);
    ASSERT_GT(w, 0);
    // Fan centre: halfway between (330, 240) and (290, 240).
    std::ostringstream expected;
    expected << 310 - w / 2 << " 228 24 255 235 40 x1234";
    EXPECT_EQ(texts[0], expected.str());
    EXPECT_EQ(gRound.comboLabelTimer, 1);
    EXPECT_EQ(TextsOfOneStep().size(), 1u);
    EXPECT_EQ(gRound.comboLabelTimer, 0);
    EXPECT_TRUE(TextsOfOneStep().empty());
    EXPECT_EQ(gRound.comboLabelTimer, 0);
}

} // namespace
