// SPDX-License-Identifier: MIT
#include "replay/play_identity.h"

#include "replay/sha256.h"

namespace {

// A new layout needs a new tag: a board compares identities across versions of the game.
// ZTPLAY1 hashed the directions read instead of what they did.
const char Tag[] = "ZTPLAY2";

void Le(std::vector<uint8_t>& out, uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back((uint8_t)(v >> (8 * i)));
}

} // namespace

PlayIdentity::PlayIdentity(const Replay& replay) : bytes_(Tag, Tag + sizeof Tag) {
    bytes_.reserve(sizeof Tag + 32 + 8 * (size_t)MaxRoundPasses);
    Le(bytes_, replay.simulationVersion, 2);
    Le(bytes_, replay.seed, 8);
    for (int level : replay.paramLevel) bytes_.push_back((uint8_t)level);
    Le(bytes_, (uint16_t)replay.storyStep, 2);
    Le(bytes_, (uint16_t)replay.results.passes, 2);
}

void PlayIdentity::AddPass(uint64_t outcome) {
    Le(bytes_, outcome, 8);
}

std::string PlayIdentity::Id() const {
    return Sha256Hex(bytes_.data(), bytes_.size());
}
