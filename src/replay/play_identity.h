// SPDX-License-Identifier: MIT
// Which play a replay holds, whoever sent it and however its file was written: the
// simulation version, the seed, the levels, the story step, the passes and the directions
// the round read. The name, the date, the claimed results and the way the directions are
// packed are left out, so a copy with another name or date is the same play.
#pragma once

#include "replay/replay_file.h"

#include <cstdint>
#include <string>
#include <vector>

// The bytes the identity is the hash of (little-endian, fixed layout; see the .cpp).
std::vector<uint8_t> PlayIdentityBytes(const Replay& replay);
// Their SHA-256 as 64 hex digits.
std::string PlayId(const Replay& replay);
