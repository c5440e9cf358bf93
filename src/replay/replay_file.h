// SPDX-License-Identifier: MIT
// A replay: everything a round depends on (its seed, the levels, the story step and the
// directions held in each pass), what it scored, and hashes of the round along the way.
// Stored little-endian with explicit sizes; the layout is in docs/file-formats.md.
#pragma once

#include "round/steering.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr uint16_t ReplayFormatVersion = 1;
// Bumped whenever a rule or a rounding of the round changes: an older replay would play
// out differently.
constexpr uint16_t SimulationVersion = 1;
constexpr int ReplayHashInterval = 60; // passes between two hashes of the round
constexpr int MaxReplayHashes = MaxRoundPasses / ReplayHashInterval + 1;
constexpr size_t MaxReplayBytes = 64 * 1024;

struct ReplayResults {
    uint32_t finalScore = 0; // the tally's total as the ranking records it, tens of points
    uint32_t score = 0;      // the round's own score before the tally
    int32_t maxCombo = 0, maxFrameAverage = 0, eatenCount = 0;
    int endReason = 0; // 0 dried up, 1 time over, 2 wiped out
    int passes = 0;    // passes of the play screen, the ending one included
};

struct Replay {
    uint16_t simulationVersion = SimulationVersion;
    uint64_t seed = 0;
    int paramLevel[5] = {}; // G R M F S
    int storyStep = 0;      // 0 in score attack, else the match's step
    bool named = false;
    int name[3] = {}; // code-page-932 letter codes as the ranking holds them
    int64_t date = 0; // seconds since 1970, UTC
    ReplayResults results;
    uint8_t bits[MaxRoundPasses] = {}; // per pass: down 1, left 2, right 4, up 8
    int hashCount = 0;                 // one per ReplayHashInterval passes, and one at the end
    uint64_t hashes[MaxReplayHashes] = {};
};

// The number of hashes a round of `passes` passes carries.
inline int ReplayHashCount(int passes) {
    return passes / ReplayHashInterval + 1;
}

std::vector<uint8_t> EncodeReplay(const Replay& replay);
// False with one message naming what is wrong; never reads past `size` nor allocates.
bool DecodeReplay(const uint8_t* data, size_t size, Replay& out, std::string& error);
// Reads and decodes a file of at most MaxReplayBytes.
bool ReadReplayFile(const std::string& path, Replay& out, std::string& error);

uint32_t Crc32(const uint8_t* data, size_t size);
// The parameter code G R M F S as five decimal digits.
int ReplayParamCode(const Replay& replay);
