// SPDX-License-Identifier: MIT
// The outbox: replays of ranked runs waiting to be sent to the world ranking, one file each
// in outbox/ beside the records. The game adds files; the sender removes those the board
// has answered for, so a run survives a board that is down, a crash or a closed game.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

extern const char* const OutboxFolder; // "outbox", in the records folder

// Writes the replay's bytes atomically under a name of its own, `stem`.ztr (with -2, -3,
// ... when taken), in `folder`, made when missing. False, after one line on stderr, when it
// could not; nothing half written is ever listed.
bool QueueOutboxFile(const std::string& folder, const std::string& stem,
                     const std::vector<uint8_t>& bytes);

// The queued files' names, oldest first (the names start with the round's date). Only
// regular *.ztr files: temporary files and anything else put there are left alone.
std::vector<std::string> ListOutbox(const std::string& folder);

// A queued file's bytes, checked to be a named replay the board could rank. False with the
// reason for a file that is damaged, too big or not a replay.
bool ReadOutboxFile(const std::string& folder, const std::string& name, std::vector<uint8_t>& bytes,
                    std::string& reason);

// Removes the temporary files of queued runs (NAME.ztr.tmp) that a killed run left, where no
// other copy is running (the records folder's lock); the number removed.
int RemoveOutboxLeftovers(const std::string& folder);

// Removes a file the board has answered for. False, after one line on stderr, when it stays.
bool RemoveOutboxFile(const std::string& folder, const std::string& name);
