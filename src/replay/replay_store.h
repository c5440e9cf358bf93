// SPDX-License-Identifier: MIT
// The replay folder: replays/ beside the records. Every replay of a ranking entry is kept as
// long as the entry is (their names are listed in ranked.txt, since score.zts keeps its
// format); of the others the newest 100.
#pragma once

#include "replay/replay_file.h"

#include <cstdint>
#include <string>

constexpr int KeptUnrankedReplays = 100;

// "replays" in the working folder unless the runner names another.
void SetReplayFolder(const std::string& folder);
const std::string& ReplayFolder();

// A name the game gives a replay: YYYYMMDD-HHMMSS-SCORE.ztr, or with -2, -3, ... before .ztr.
bool IsReplayName(const std::string& name);
// Removes the temporary files (.NAME.tmp) of writes that a killed run left, in the records
// folder's own replays/ only, where no other copy is running (its lock): a folder the runner
// was given may be shared by other runs. The number removed.
int RemoveReplayLeftovers();

// A fresh name for a replay: YYYYMMDD-HHMMSS-SCORE.ztr from its date (local time) and its
// total as shown, with -2, -3, ... when the name is taken.
std::string NewReplayName(const Replay& replay);
// Writes the replay under `name` atomically; false (after one line on stderr) on failure.
bool StoreReplay(const Replay& replay, const std::string& name);

// Reads ranked.txt and keeps the lines of the entries the ranking holds now. One that is
// there but cannot be read (or is a FIFO, a device...) is said in one line, and no replay
// is pruned in that run.
void LoadRankedReplays();
// False, with one line to say, when ranked.txt is there but is not a regular file or cannot
// be read.
bool CheckReplayIndex(std::string& error);
// The replay `name` belongs to a ranking entry with this score.
void RankReplay(uint32_t score, const std::string& name);
// Removes the oldest replays beyond the newest 100 that no ranking entry holds.
void PruneReplays();
