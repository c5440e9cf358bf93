#include "round/round_state.h"

#include "app/session.h"
#include "platform/platform.h"
#include "records/records.h"
#include "setup/setup_state.h"

#include <cmath>

const int amoebaPointCount = 31;
const int bacteriaSlots = 1500;
Bacterium bacteria[1500];
Point amoebaBody[31];

float amoebaX, amoebaY, amoebaVX, amoebaVY;
float amoebaStamina, amoebaAlive;
float amoebaSpeed, amoebaFluidity, poisonResistance;
int staminaMax, growthPower;

int bacteriaAlive, greenCount, redCount, blueCount, eatenCount;
int enemyLevel, levelProgress, levelInterval, roundFrames;
uint32_t score, finalScore;
int comboCount, comboTimer, comboLabelTimer, maxCombo, nextComboMilestone, comboFlash;
int boostLevel;
int eatsPerFrame[3];
int maxFrameAverage, levelUpFlash, framesSinceEat;
int roundEndReason;

double DegToRad(float degrees) {
    float turns = (float)((double)degrees * (1.0 / 180.0));
    return turns * M_PI;
}

void CountColour(int colour, int change) {
    if (colour == Green)
        greenCount += change;
    else if (colour == Red)
        redCount += change;
    else if (colour == Blue)
        blueCount += change;
}

void ResetRound() {
    bacteriaAlive = 650;

    amoebaX = 310;
    amoebaY = 240;
    amoebaVX = 0;
    amoebaVY = 0;
    amoebaStamina = 20;
    amoebaAlive = 1;
    staminaMax = 30;
    amoebaSpeed = 3;
    amoebaFluidity = 1.2f;
    growthPower = 6;
    poisonResistance = 1;

    greenCount = redCount = blueCount = 0;

    int step = 360 / (amoebaPointCount - 1);
    for (int i = 0; i < amoebaPointCount; ++i) {
        double a = DegToRad((float)(i * step));
        amoebaBody[i].x = (float)(amoebaX + std::cos(a) * amoebaStamina);
        amoebaBody[i].y = (float)(amoebaY + std::sin(a) * amoebaStamina);
    }

    for (Bacterium& b : bacteria) b.age = 0;

    for (int j = 0; j < 650; ++j) {
        Bacterium& b = bacteria[j];
        int r = 100 + RandomUpTo(50);
        double a = DegToRad((float)RandomUpTo(360));
        b.x = (float)(DishX + std::cos(a) * r);
        b.y = (float)(DishY + std::sin(a) * r);
        b.age = 2 * RandomUpTo(50);
        b.colour = storyStep == 131 ? Green : 1 + RandomUpTo(2); // the final: green only
        if (b.age > 0) CountColour(b.colour, +1);
    }

    eatsPerFrame[0] = eatsPerFrame[1] = eatsPerFrame[2] = 0;
    for (unsigned int& c : nameColour) c = MakeColor(230, 230, 230);

    setupCursorY = 100;

    eatenCount = 0;
    framesSinceEat = 0;
    enemyLevel = 1;
    levelProgress = 0;
    levelInterval = 400;
    score = 0;
    finalScore = 0;
    inputWait = 0;
    nextComboMilestone = 0;
    comboTimer = 0;
    comboCount = 0;
    comboLabelTimer = 0;
    roundFrames = 0;
    maxCombo = 0;
    maxFrameAverage = 0;
    comboFlash = 0;
    roundEndReason = 0;

    newRank = 11;
    namePos = 4;
    nameInputWait = 7;

    boostLevel = 0;
    levelUpFlash = 0;
}
