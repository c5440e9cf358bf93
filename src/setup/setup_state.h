// The amoeba's parameter levels and the setup screen's state.
#pragma once

#include <cstdint>

struct SetupState {
    int paramLevel[5] = {}; // G, R, M, F, S; each 1..5
    int setupCursorY = 0;   // 100 start row, 140 + 40 * i parameter i
    int restPoints = 0;     // 17 - sum of the levels
    int paramCode = 0;      // G R M F S as five decimal digits
    int playMusicIndex = 0;
    uint64_t roundSeed = 0; // the seed the last round was laid out from
};

extern SetupState gSetup;

void ResetSetupCursor(); // onto the start row
void SetDefaultLevels(); // every level 3
// A round as the start lays it out: the random numbers seeded with `seed`, a fresh dish, and
// the amoeba's stats, rest points and parameter code from the levels. A round depends only
// on this seed, the levels, the story step and the directions held in each of its passes.
void LayOutRound(uint64_t seed);
// Successive rounds rotate through the three play tunes.
void PlayNextRoundTune();

// The setup screen's pass: the slide-in and the derived values, the screen, then the keys.
void UpdateSetup();
void DrawSetup();
void UpdateSetupInput();
void DrawSetupMenu();
