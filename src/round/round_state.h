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

constexpr int amoebaPointCount = 31; // point 30 repeats point 0
constexpr int bacteriaSlots = 1500;

// Everything one round is: a plain value, so it can be copied, compared and hashed.
struct RoundState {
    Bacterium bacteria[bacteriaSlots];
    Point amoebaBody[amoebaPointCount];

    float amoebaX, amoebaY, amoebaVX, amoebaVY;
    float amoebaStamina; // also the body's radius
    float amoebaAlive;   // 1 while the round runs, 0 once it has ended
    float amoebaSpeed, amoebaFluidity, poisonResistance;
    int staminaMax, growthPower;

    int bacteriaAlive, greenCount, redCount, blueCount, eatenCount;
    int enemyLevel, levelProgress, levelInterval, roundFrames;
    uint32_t score;      // tens of points, wraps
    uint32_t finalScore; // tens of points, wraps
    int comboCount, comboTimer, comboLabelTimer, maxCombo, nextComboMilestone, comboFlash;
    int boostLevel;
    int eatsPerFrame[3]; // oldest first
    int maxFrameAverage, levelUpFlash, framesSinceEat;
    int roundEndReason; // 0 dried up, 1 time over, 2 wiped out
};

// What the last steps leave for drawing: the bacteria as each was seen while it moved (the
// eaten and the dying included, in the order they moved), and the flashes shown this pass.
struct RoundDot {
    float x, y;
    int age, colour;
};
struct RoundView {
    RoundDot dots[bacteriaSlots];
    int dotCount;
    bool levelUpShown;
    int bodyFlash;        // comboFlash as the body is drawn
    bool comboLabelShown; // the combo count over the body
    int tallyMillis;      // the round-end time the tally was made at
    bool unseen;          // nothing draws these steps (a replay being checked): no dots
};

extern RoundState gRound;
extern RoundView gRoundView;

double DegToRad(float degrees);
// Keeps greenCount, redCount and blueCount equal to the live bacteria of each colour.
void CountColour(int colour, int change);
void ResetRound();
// One frame of the round's rules: the bacteria move, breed, die and are eaten; the amoeba
// steers and its body follows. Neither draws.
void StepBacteria();
void StepAmoeba();
// The status panel's own clocks, advanced once for every panel drawn.
void StepStatusPanel();

// The round as the play and round-end screens draw it.
void DrawDish();
void DrawBacteria();
void DrawAmoeba();
void DrawStatusPanel();
