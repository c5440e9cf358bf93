// SPDX-License-Identifier: MIT
// The directions that steer a round: the live keys, written down pass by pass as they are
// read so that the round can be played again, or the directions of a replay.
#pragma once

#include <cstdint>

constexpr int MaxRoundPasses = 4000; // time over ends a round in its 4000th pass

enum SteeringMode { SteerLive, SteerRecord, SteerPlayback };

struct SteeringTape {
    int mode = SteerLive;
    int pass = 0;                      // the round's pass being played, from 0
    uint8_t bits[MaxRoundPasses] = {}; // the pad bits of each pass (down 1, left 2, right 4, up 8)
};

extern SteeringTape gSteering;

// A new round's tape: recorded from the keys, played back from `bits` as they stand, or live.
void StartSteering(int mode);
// The directions held in this pass of the round.
int ReadSteering();
// One pass of the round is over.
void AdvanceSteering();
