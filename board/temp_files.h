// SPDX-License-Identifier: MIT
// The board's temporary replay files, named zentaris-board-PID-XXXXXX in $TMPDIR (or /tmp):
// the pid tells a leftover of a server that is gone from a file another server is using.
#pragma once

#include <chrono>
#include <string>

std::string TempFolder();
// A mkstemp pattern for this process.
std::string TempReplayPattern();

// Removes from `folder` the plain files of this user that a board made (zentaris-board-
// PID-XXXXXX, or zentaris-board-XXXXXX as older boards named them) once they are older
// than `minAge` and their process, where the name has one, is gone. Returns how many.
int RemoveStaleTempFiles(const std::string& folder, std::chrono::seconds minAge);
