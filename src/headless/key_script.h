// SPDX-License-Identifier: MIT
// The runner's key script: "FIRST[-LAST] KEYS" lines numbered by turns of the main loop;
// KEYS of U D L R (directions), X (Escape), P (pause), H (F1), K (Return), S (Space), or "-".
#pragma once

#include <string>
#include <vector>

struct KeyRange {
    unsigned int first, last;
    int padBits;
    bool escape;
    int keys; // 1 << KeyConfirm, KeyPause, KeyHelp
};

// Reads a script file of at most 1 MiB; false with the reason for anything larger or for
// anything but a regular file (a folder, a FIFO, a device), which is never waited for.
bool ReadKeyScriptFile(const std::string& path, std::string& text, std::string& error);
// Parses the script text; on a bad line returns false with a message naming it.
bool ParseKeyScript(const std::string& text, std::vector<KeyRange>& out, std::string& error);
// The keys held in a pass: the last line covering it wins.
void KeysForPass(const std::vector<KeyRange>& script, unsigned int pass, int& padBits, bool& escape,
                 int& keys);
