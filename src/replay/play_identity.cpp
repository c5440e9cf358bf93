// SPDX-License-Identifier: MIT
#include "replay/play_identity.h"

#include "replay/sha256.h"

namespace {

// A new layout needs a new tag: a board compares identities across versions of the game.
const char Tag[] = "ZTPLAY1";

void Le(std::vector<uint8_t>& out, uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back((uint8_t)(v >> (8 * i)));
}

} // namespace

std::vector<uint8_t> PlayIdentityBytes(const Replay& replay) {
    std::vector<uint8_t> out(Tag, Tag + sizeof Tag); // the tag and its terminating zero
    Le(out, replay.simulationVersion, 2);
    Le(out, replay.seed, 8);
    for (int level : replay.paramLevel) out.push_back((uint8_t)level);
    Le(out, (uint16_t)replay.storyStep, 2);
    const int passes = replay.results.passes;
    Le(out, (uint16_t)passes, 2);
    // The round ends inside its last pass before the amoeba steers, so that pass's
    // directions are never read: a file may hold anything there and still verify.
    for (int i = 0; i + 1 < passes && i < MaxRoundPasses; ++i) out.push_back(replay.bits[i]);
    return out;
}

std::string PlayId(const Replay& replay) {
    const std::vector<uint8_t> bytes = PlayIdentityBytes(replay);
    return Sha256Hex(bytes.data(), bytes.size());
}
