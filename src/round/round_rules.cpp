// SPDX-License-Identifier: MIT
// A round from its levels to its total: laying it out, the passes the screens run, and the
// end bonuses. No screen, clock or sound: the verifier plays rounds with these alone.
#include "base/setup_state.h"
#include "base/story_steps.h"
#include "platform/platform.h"
#include "round/round_state.h"
#include "round/steering.h"

void LayOutRound(uint64_t seed) {
    gSetup.roundSeed = seed;
    SeedRandom(seed);
    gRound = RoundState{}; // free slots too: the round's hashes cover every byte
    ResetRound();
    CountLevels();
    // Worked in double so that the level-1 values are the nearest floats of 0.8 etc.
    gRound.growthPower = 5 * gSetup.paramLevel[0] + 1;
    gRound.poisonResistance = (float)(0.7 + 0.1 * gSetup.paramLevel[1]);
    gRound.staminaMax = 2 * gSetup.paramLevel[2] + 16;
    gRound.amoebaFluidity = (float)(2.25 - 0.25 * gSetup.paramLevel[3]);
    gRound.amoebaSpeed = (float)(1.5 + 0.5 * gSetup.paramLevel[4]);
    gRound.amoebaStamina = (float)(0.75 * gRound.staminaMax);
}

void StepRound() {
    StepBacteria();
    StepStatusPanel();
    StepAmoeba();
    AdvanceSteering();
}

void StepEndedRound() {
    StepBacteria();
    StepStatusPanel();
    if (gRound.roundEndReason != 0) StepAmoeba();
}

int TimeLeft(const RoundState& r) {
    return 249 - (int)((uint32_t)r.roundFrames * 25u / (uint32_t)r.levelInterval);
}

uint32_t TallyTotal(const RoundState& r, int t, int storyStep) {
    uint32_t total = r.score;
    if (t > 1000) total += (uint32_t)r.eatenCount * 20000u;
    if (t > 1500) total += (uint32_t)r.maxCombo * 20000u;
    if (t > 2000) total += (uint32_t)r.maxFrameAverage * 10000000u;
    if (t > 2500 && r.roundEndReason > 0) total += (uint32_t)TimeLeft(r) * 2000000u;
    if (t > 3000 && r.roundEndReason > 0) total += 50000000u;
    if (t > 3500 && r.roundEndReason == 2)
        total += storyStep == Round2HandOffStep ? 600000000u : 300000000u;
    return total;
}
