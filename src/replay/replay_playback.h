// SPDX-License-Identifier: MIT
// Watching a replay: its round from the first pass through the end screen and tally, then
// back to the title. Nothing is recorded and nothing goes into the records.
#pragma once

#include "replay/replay_file.h"

#include <string>

// Lays out the replay's round and enters its first pass.
void BeginWatching(const Replay& replay);
// Reads a replay file and starts watching it; false (after one line on stderr) when the
// file cannot be read.
bool WatchReplayFile(const std::string& path);
// A direction after the tally: back to the title, the player's own levels restored.
void EndWatching();
// A replay dropped on the window waits for the title screen.
void QueueReplayFile(const std::string& path);
void StartQueuedReplay();
// Passes of a watched round per presented frame: 4 while right is held, else 1.
int WatchPassesPerFrame();
// The "REPLAY" mark and the player's name while a replay plays.
void DrawReplayMark();
