// SPDX-License-Identifier: MIT
// Which play a replay holds, whoever sent it and however its file was written: what its
// round did, pass for pass (HashPassOutcome after each pass: where everything is and what it
// counts), with the simulation version, the seed, the levels, the story step and the number
// of passes. The name, the date, the claimed results, the way the directions are packed and
// directions that move nothing (both of a pair held, which may leave the amoeba's speed a bit
// off for a while and its place where it was) are left out: two files whose rounds put
// everything in the same place pass for pass are one play.
#pragma once

#include "replay/replay_file.h"

#include <cstdint>
#include <string>
#include <vector>

class PlayIdentity {
  public:
    // The replay's fixed part; then one AddPass for each pass as the round is played.
    explicit PlayIdentity(const Replay& replay);
    void AddPass(uint64_t outcome); // HashPassOutcome() after the pass
    // The bytes hashed (little-endian, fixed layout; see the .cpp) and their SHA-256 as 64
    // hex digits.
    const std::vector<uint8_t>& Bytes() const { return bytes_; }
    std::string Id() const;

  private:
    std::vector<uint8_t> bytes_;
};
