// Small files the game keeps beside its records, read whole and replaced atomically.
#pragma once

#include <string>

// False when the file cannot be opened. Reads at most 64 KB: a bigger file is damaged.
bool ReadSmallFile(const char* name, std::string& text);
// Writes a temporary file in the same folder, flushes it to the disk and renames it over
// `name`, then flushes the folder: a crash or a full disk leaves the old file or the new
// one, never half of one. False (with one line on stderr) when it could not.
bool WriteFileAtomically(const char* name, const std::string& text);
