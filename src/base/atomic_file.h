// SPDX-License-Identifier: MIT
// The records folder's file operations: reading without ever blocking, and replacing a file
// so that a failure at any point leaves the old one exactly as it was.
#pragma once

#include <cstddef>
#include <string>

enum class FileRead {
    Read,       // a regular file; its bytes, up to the limit
    Missing,    // nothing by that name
    NotRegular, // a FIFO, a device, a folder...: nothing read
    Unreadable, // there, but opening or reading it failed (the reason says why)
};

// Reads the file `name` (relative to the current folder), at most `limit` bytes. A FIFO or a
// device is never opened for long: the open does not wait for a writer and only a regular
// file is read, so the read ends in bounded time.
FileRead ReadRecordsFile(const char* name, size_t limit, std::string& bytes, std::string& reason);
// What kept a read from giving FileRead::Read, in a few words for a message: the system's
// words for a missing or unreadable file (`reason`), "not a regular file" for the rest.
std::string WhyNotRead(FileRead result, const std::string& reason);

// Writes `bytes` into NAME.tmp, syncs it, renames it over `name` and syncs the folder.
// False, with the reason, when a step up to the rename fails: `name` then keeps its old
// contents and no NAME.tmp is left behind. True with a reason when only the folder could
// not be synced (the new file is in place but may not survive a power cut).
bool ReplaceRecordsFile(const char* name, const std::string& bytes, std::string& reason);

// The temporary file ReplaceRecordsFile writes `name` through: NAME.tmp beside it.
std::string TemporaryOf(const std::string& name);
// Removes `path` when it is a regular file: a temporary file that a run killed while it was
// writing left behind. Only for a folder no other running copy writes into. True when it went.
bool RemoveLeftover(const std::string& path);
// The same for every file in `folder` whose name `isLeftover` accepts; the number removed.
int RemoveLeftovers(const std::string& folder, bool (*isLeftover)(const std::string& name));

// Copies the regular file `from` to `to`, replacing `to` as above. Missing or NotRegular
// when there is nothing to copy; Unreadable, with the reason, when the copy failed.
FileRead CopyRecordsFile(const char* from, const char* to, std::string& reason);

// `name` in the current folder as a full path, for messages.
std::string RecordsPath(const char* name);
