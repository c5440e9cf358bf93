// SPDX-License-Identifier: MIT
// Playing a replay's round without drawing: the verifier, and the results of a round whose
// tally the player did not wait for.
#pragma once

#include "replay/replay_file.h"

#include <cstdint>

// A hash of the round state: gRound is a plain value, hashed byte for byte.
uint64_t HashRound();

// Lays out the replay's round as the setup's start did, with its directions on the tape.
void StartReplayRound(const Replay& replay);

// After the round has ended: the end screen's steps until nothing the tally reads can
// change any more, then the tally as it stands once every bonus is due.
void CompleteTally();

// The round's results as they stand (finalScore from the tally).
ReplayResults RoundResults(int passes);

struct Verdict {
    ReplayResults results; // as the round really plays out
    bool ok = false;       // every hash and every result as the replay claims
    int firstBadPass = -1; // the first pass where a check failed, -1 none
};

// Plays the replay's round from its start through the tally, without drawing, and checks
// every hash and the results against the replay.
Verdict VerifyReplay(const Replay& replay);
