// SPDX-License-Identifier: MIT
// Playing a replay's round without drawing: the verifier, and the results of a round whose
// tally the player did not wait for.
#pragma once

#include "replay/replay_file.h"

#include <cstdint>
#include <string>

// A hash of the round state: gRound is a plain value, hashed byte for byte.
uint64_t HashRound();
// What a pass did: a hash of the round but its bacteria slots and the amoeba's velocity, so of
// where the amoeba and its body are and of every count. The directions change the velocity
// alone, and the velocity matters only as far as it moves the amoeba in that pass (nothing
// else reads it); each pass's bacteria follow from the round before it. So two rounds from one
// start alike in this after every pass are alike in all but the velocity after every pass,
// and nothing tells them apart. (A rule that lets the bacteria read the directions or the
// velocity must widen this.)
uint64_t HashPassOutcome();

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
    std::string playId;    // the play's identity (PlayIdentity) when ok, else ""
};

// Plays the replay's round from its start through the tally, without drawing, and checks
// every hash and the results against the replay; stops at the first check that fails.
Verdict VerifyReplay(const Replay& replay);
