// SPDX-License-Identifier: MIT
// Where this copy of the game reads its media and keeps its records: beside the program
// in a build tree, or, installed, the data folder found from the program's own path and
// the user's data folder.
#pragma once

#include <string>

struct DataPaths {
    bool installed = false;
    std::string media;   // folder of the pictures, sounds and tunes
    std::string records; // folder of score.zts and everything else the game writes
};

// exeDir: the program's folder (absolute, symbolic links resolved). dataFromBin: the installed
// data folder relative to it. xdgDataHome, home: those variables of the environment, nullptr
// when unset; without a usable home the account's home folder is taken.
DataPaths FindDataPaths(const std::string& exeDir, const std::string& dataFromBin,
                        const char* xdgDataHome, const char* home);

// The folder holding the running program, "" when it cannot be found.
std::string ProgramFolder();

// Creates `path` and its missing parents with mode 0700, as the XDG rules ask; folders that
// exist keep their modes. On failure returns false and says why in `error`.
bool MakeRecordsFolder(const std::string& path, std::string& error);
