// SPDX-License-Identifier: MIT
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
// What the round's steps leave for the screen to sound, in the order they happened.
enum RoundCue {
    CueComboBonus, // every hundredth eat of a combo
    CueBoost,      // every thousandth: the boost starts
    CueLevelUp,
    CueRoundEnded, // roundEndReason says how
};
// A pass ends the round at most once and levels up at most once; a combo bonus needs a
// hundred eats, of which a pass has at most 1500.
constexpr int MaxRoundCues = 24;

struct RoundView {
    RoundDot dots[bacteriaSlots];
    int dotCount;
    bool levelUpShown;
    int bodyFlash;        // comboFlash as the body is drawn
    bool comboLabelShown; // the combo count over the body
    int tallyMillis;      // the round-end time the tally was made at
    bool unseen;          // nothing draws these steps (a replay being checked): no dots
    RoundCue cues[MaxRoundCues];
    int cueCount; // of the last StepBacteria
};

extern RoundState gRound;
extern RoundView gRoundView;

double DegToRad(float degrees);
// Keeps greenCount, redCount and blueCount equal to the live bacteria of each colour.
void CountColour(int colour, int change);
void ResetRound();
// A round as its start lays it out: the random numbers seeded with `seed`, a fresh dish, and
// the amoeba's stats, rest points and parameter code from the levels. A round depends only
// on this seed, the levels, the story step and the directions held in each of its passes.
void LayOutRound(uint64_t seed);

// One frame of the round's rules: the bacteria move, breed, die and are eaten; the amoeba
// steers and its body follows. Neither draws nor sounds: what happened is in gRoundView.cues.
void StepBacteria();
void StepAmoeba();
// The status panel's own clocks, advanced once for every panel drawn.
void StepStatusPanel();
// A pass of the round while it runs; and one after it has ended, as the dish goes on behind
// the end screen (a dried-up amoeba no longer moves).
void StepRound();
void StepEndedRound();

// The tally's arithmetic: the total once `millis` have passed since the round ended. Each
// end bonus is due half a second after the one before; all are in after TallyDoneMillis.
constexpr int TallyDoneMillis = 4000;
uint32_t TallyTotal(const RoundState& round, int millis, int storyStep);
// The time bar's own measure: 250ths of the round still to go.
int TimeLeft(const RoundState& round);

// The round as the play and round-end screens draw it.
void DrawDish();
void DrawBacteria();
void DrawAmoeba();
void DrawStatusPanel();
// The status panel's words, for the fit test.
struct BoxedWords;
extern const BoxedWords panelTexts[];
extern const int panelTextsCount;
