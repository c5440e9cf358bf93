// SPDX-License-Identifier: MIT
#include "round/round_state.h"

#include "base/session_state.h"
#include "base/story_steps.h"
#include "platform/platform.h"
#include "round/degree_table.h"

#include <cmath>

// Holds the round in play and what its steps leave for drawing, and lays out a fresh dish.
// ResetRound draws from the random stream, so LayOutRound seeds that first, then replaces the
// default stats set here with those worked out from the levels.
RoundState gRound;
RoundView gRoundView;

double DegToRad(float degrees) {
    // Rounded to float before pi comes in: 90 degrees gives 0.5, then pi / 2.
    float turns = (float)((double)degrees * (1.0 / 180.0));
    return turns * M_PI;
}

void CountColour(int colour, int change) {
    if (colour == Green)
        gRound.greenCount += change;
    else if (colour == Red)
        gRound.redCount += change;
    else if (colour == Blue)
        gRound.blueCount += change;
}

namespace {

// The final allows green bacteria only: in the dish its opponent's turn lays out, and in the
// one its round starts with.
bool GreenOnly() {
    return gSession.storyStep == FinalTurnStep || gSession.storyStep == FinalHandOffStep;
}

} // namespace

void ResetRound() {
    gRound.bacteriaAlive = 650;

    gRound.amoebaX = 310;
    gRound.amoebaY = 240;
    gRound.amoebaVX = 0;
    gRound.amoebaVY = 0;
    gRound.amoebaStamina = 20;
    gRound.amoebaAlive = 1;
    gRound.staminaMax = 30;
    gRound.amoebaSpeed = 3;
    gRound.amoebaFluidity = 1.2f;
    gRound.growthPower = 6;
    gRound.poisonResistance = 1;

    gRound.greenCount = gRound.redCount = gRound.blueCount = 0;

    // 360 / 30 = 12 degrees, so the last point lands on 360 and closes the outline.
    int step = 360 / (amoebaPointCount - 1);
    for (int i = 0; i < amoebaPointCount; ++i) {
        gRound.amoebaBody[i].x =
            (float)(gRound.amoebaX + CosDegrees(i * step) * gRound.amoebaStamina);
        gRound.amoebaBody[i].y =
            (float)(gRound.amoebaY + SinDegrees(i * step) * gRound.amoebaStamina);
    }

    // The loop below fills only the first 650 slots; the rest must read as free.
    for (Bacterium& b : gRound.bacteria) b.age = 0;

    for (int j = 0; j < 650; ++j) {
        Bacterium& b = gRound.bacteria[j];
        // A seed gives the same dish only while the draws keep this order: radius, angle, age,
        // colour.
        int r = 100 + RandomUpTo(50);
        int angle = RandomUpTo(360);
        b.x = (float)(DishX + CosDegrees(angle) * r);
        b.y = (float)(DishY + SinDegrees(angle) * r);
        // An age of 0 leaves the slot free and uncounted, so fewer than 650 may live until
        // StepBacteria recounts bacteriaAlive.
        b.age = 2 * RandomUpTo(50);
        // A green-only dish skips the colour draw, which shifts all later draws.
        b.colour = GreenOnly() ? Green : 1 + RandomUpTo(2);
        if (b.age > 0) CountColour(b.colour, +1);
    }

    gRound.eatsPerFrame[0] = gRound.eatsPerFrame[1] = gRound.eatsPerFrame[2] = 0;

    gRound.eatenCount = 0;
    gRound.framesSinceEat = 0;
    gRound.enemyLevel = 1;
    gRound.levelProgress = 0;
    gRound.levelInterval = 400;
    gRound.score = 0;
    gRound.finalScore = 0;
    // The first eat finds comboTimer at 0 and sets this to 100 before comparing.
    gRound.nextComboMilestone = 0;
    gRound.comboTimer = 0;
    gRound.comboCount = 0;
    gRound.comboLabelTimer = 0;
    gRound.roundFrames = 0;
    gRound.maxCombo = 0;
    gRound.maxFrameAverage = 0;
    gRound.comboFlash = 0;
    gRound.roundEndReason = 0;

    gRound.boostLevel = 0;
    gRound.levelUpFlash = 0;
}
