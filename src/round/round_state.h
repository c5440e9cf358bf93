// The state of one round, its reset, and the per-frame steps of the round.
#pragma once

#include <cstdint>

struct Bacterium {
    float x, y;
    int age;    // 0 = free slot
    int colour; // 1 green, 2 red, 3 blue
};

struct Point {
    float x, y;
};

enum BacteriumColour { Green = 1, Red = 2, Blue = 3 };

constexpr float DishX = 310, DishY = 240;
constexpr float BacteriaLimit = 195; // a bacterium's distance from the dish centre
constexpr float AmoebaLimit = 205;   // the amoeba's centre
constexpr float BodyLimit = 200;     // each body point

extern const int amoebaPointCount; // 31: point 30 repeats point 0
extern const int bacteriaSlots;    // 1500
extern Bacterium bacteria[1500];
extern Point amoebaBody[31];

extern float amoebaX, amoebaY, amoebaVX, amoebaVY;
extern float amoebaStamina; // also the body's radius
extern float amoebaAlive;   // 1 while the round runs, 0 once it has ended
extern float amoebaSpeed, amoebaFluidity, poisonResistance;
extern int staminaMax, growthPower;

extern int bacteriaAlive, greenCount, redCount, blueCount, eatenCount;
extern int enemyLevel, levelProgress, levelInterval, roundFrames;
extern uint32_t score;      // tens of points, wraps
extern uint32_t finalScore; // tens of points, wraps
extern int comboCount, comboTimer, comboLabelTimer, maxCombo, nextComboMilestone, comboFlash;
extern int boostLevel;
extern int eatsPerFrame[3]; // oldest first
extern int maxFrameAverage, levelUpFlash, framesSinceEat;
extern int roundEndReason; // 0 dried up, 1 time over, 2 wiped out

double DegToRad(float degrees);
// Keeps greenCount, redCount and blueCount equal to the live bacteria of each colour.
void CountColour(int colour, int change);
void ResetRound();
void StepBacteria();
void StepAmoeba();
void DrawStatusPanel();
