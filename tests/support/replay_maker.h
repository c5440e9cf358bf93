// SPDX-License-Identifier: MIT
// Replays made in this process: a round played on the null backend with the directions a
// steering function picks from the round as it stands, written down as the game writes a
// replay (every hash, the results after the tally). Rounds no key script reaches (drying
// up, wiping the dish out) are played this way.
#pragma once

#include "replay/replay_file.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zt {

// Pad bits for the next pass, from gRound.
using Steer = int (*)(int pass);

// Toward the nearest live bacterium: eats all the time.
int ChaseNearest(int pass);

// Needs the media layer started (the null backend will do). The replay is named `name`.
Replay MakeReplay(uint64_t seed, const int levels[5], int storyStep, Steer steer,
                  const char* name = "WEB");

// The replay's bytes.
std::string ReplayBytes(const Replay& replay);

// What holding both directions of a pair (PadUp | PadDown or PadLeft | PadRight) in one pass
// more does to a round, as far as it does nothing: every byte of the round stays as it was
// after every pass (the amoeba's speed comes back to the same bits), or only the amoeba's
// velocity is off after some passes between two of the replay's hashes, never by enough to
// move it. Either way the copy verifies.
enum class PairEffect { Nothing, SpeedOnly };
// Passes where holding the pair as well as what the replay holds has that effect. Each
// candidate is played, from the first pass, until `count` are found. Needs the media layer
// started.
std::vector<int> PairPasses(const Replay& replay, int pair, PairEffect effect, int count);

struct TempDir;

// The replays every verifier is held to, written into `dir`: the three ways a round ends,
// score attack and story matches, several level sets, a round the runner recorded from a
// key script, and damaged and tampered files. `code` is the verifier's exit code for it.
struct ReplayCase {
    std::string name, path;
    int code;
};
// Needs the media layer started (the null backend will do); runs the runner once.
std::vector<ReplayCase> WriteReplayCases(const TempDir& dir);

} // namespace zt
