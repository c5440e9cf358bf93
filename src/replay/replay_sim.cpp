// SPDX-License-Identifier: MIT
#include "replay/replay_sim.h"

#include "replay/play_identity.h"

#include "base/session_state.h"
#include "base/setup_state.h"
#include "platform/platform.h"
#include "round/round_state.h"
#include "round/steering.h"

#include <cstddef>
#include <cstring>

// The hash reads the round's bytes as they lie in memory: every field is 4 bytes wide, so
// there is no padding, and the bytes are those of a little-endian machine.
static_assert(sizeof(RoundState) == bacteriaSlots * sizeof(Bacterium) +
                                        amoebaPointCount * sizeof(Point) + 9 * 4 + 27 * 4,
              "RoundState has padding or a new field: check the hash and the simulation version");
static_assert(sizeof(RoundState) % 8 == 0, "the hash takes the round 8 bytes at a time");
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "replay hashes are little-endian");

// The bacteria come first; what follows them is the amoeba and the round's counts, the
// amoeba's velocity one 8-byte word of it.
static_assert(offsetof(RoundState, amoebaBody) == sizeof(RoundState::bacteria) &&
                  offsetof(RoundState, amoebaBody) % 8 == 0,
              "the bacteria are no longer the round's first field: check HashPassOutcome");
static_assert(offsetof(RoundState, amoebaVX) % 8 == 0 &&
                  offsetof(RoundState, amoebaVY) == offsetof(RoundState, amoebaVX) + 4,
              "the amoeba's velocity is no longer one word: check HashPassOutcome");

namespace {

uint64_t HashWords(const unsigned char* bytes, size_t size) {
    uint64_t h = 0xCBF29CE484222325ull;
    for (size_t i = 0; i < size; i += 8) {
        uint64_t word;
        memcpy(&word, bytes + i, 8);
        h = (h ^ word) * 0x100000001B3ull;
        h ^= h >> 32; // the high bits of a word reach the low bits of the hash too
    }
    return h;
}

} // namespace

uint64_t HashRound() {
    return HashWords(reinterpret_cast<const unsigned char*>(&gRound), sizeof gRound);
}

uint64_t HashPassOutcome() {
    const size_t from = offsetof(RoundState, amoebaBody);
    unsigned char outcome[sizeof(RoundState) - offsetof(RoundState, amoebaBody)];
    memcpy(outcome, reinterpret_cast<const unsigned char*>(&gRound) + from, sizeof outcome);
    memset(outcome + offsetof(RoundState, amoebaVX) - from, 0, 8);
    return HashWords(outcome, sizeof outcome);
}

void StartReplayRound(const Replay& replay) {
    for (int i = 0; i < 5; ++i) gSetup.paramLevel[i] = replay.paramLevel[i];
    gSession.storyStep = replay.storyStep;
    LayOutRound(replay.seed);
    memcpy(gSteering.bits, replay.bits, sizeof gSteering.bits);
    StartSteering(SteerPlayback);
}

void CompleteTally() {
    // Only the first pass after the end can raise the frame average; after three the
    // window of eats holds only zeros.
    for (int i = 0; i < 3; ++i) {
        const int* e = gRound.eatsPerFrame;
        if (e[0] == 0 && e[1] == 0 && e[2] == 0) break;
        StepEndedRound();
    }
    gRound.finalScore = TallyTotal(gRound, TallyDoneMillis + 1, gSession.storyStep);
}

ReplayResults RoundResults(int passes) {
    ReplayResults r;
    r.finalScore = gRound.finalScore;
    r.score = gRound.score;
    r.maxCombo = gRound.maxCombo;
    r.maxFrameAverage = gRound.maxFrameAverage;
    r.eatenCount = gRound.eatenCount;
    r.endReason = gRound.roundEndReason;
    r.passes = passes;
    return r;
}

namespace {

bool SameResults(const ReplayResults& a, const ReplayResults& b) {
    return a.finalScore == b.finalScore && a.score == b.score && a.maxCombo == b.maxCombo &&
           a.maxFrameAverage == b.maxFrameAverage && a.eatenCount == b.eatenCount &&
           a.endReason == b.endReason && a.passes == b.passes;
}

} // namespace

Verdict VerifyReplay(const Replay& replay) {
    gRoundView.unseen = true;
    Verdict v;
    const int lastClaimed = replay.results.passes - 1;
    PlayIdentity identity(replay);
    StartReplayRound(replay);
    // The first check that fails ends the round: a forged file costs no more than its lie.
    int pass = 0;
    for (; pass < MaxRoundPasses; ++pass) {
        StepRound();
        identity.AddPass(HashPassOutcome());
        const bool ended = gRound.amoebaAlive == 0;
        const int done = pass + 1;
        if (done % ReplayHashInterval == 0 && pass <= lastClaimed &&
            HashRound() != replay.hashes[done / ReplayHashInterval - 1]) {
            v.firstBadPass = pass;
            break;
        }
        if (ended || pass == lastClaimed) break;
    }
    if (v.firstBadPass < 0) {
        if (pass != lastClaimed || gRound.amoebaAlive != 0)
            v.firstBadPass = pass < lastClaimed ? pass : lastClaimed;
        else if (HashRound() != replay.hashes[replay.hashCount - 1])
            v.firstBadPass = pass;
    }
    if (v.firstBadPass < 0) CompleteTally();
    gRoundView.unseen = false;
    StartSteering(SteerLive); // the keys steer again whatever comes next
    v.results = RoundResults(pass + 1);
    if (v.firstBadPass < 0 && !SameResults(v.results, replay.results)) v.firstBadPass = lastClaimed;
    v.ok = v.firstBadPass < 0;
    if (v.ok) v.playId = identity.Id();
    return v;
}
