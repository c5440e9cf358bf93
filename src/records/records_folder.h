// SPDX-License-Identifier: MIT
// The records folder (the current folder) taken for this run, before the game starts.
#pragma once

#include <string>

// One running copy per records folder: an advisory lock on "zentaris.lock" there, held until
// the process ends, so a copy that crashed or was killed never blocks the next. Also lets a
// file-size limit fail a save with an error instead of ending the program mid-write.
// False when another copy holds the folder: `busy` is the line already printed on stderr.
bool TakeRecordsFolder(std::string& busy);
// True once this process holds the lock: no other copy writes into the records folder (nor
// its replays/ and outbox/) while it runs. False where the folder could not be locked.
bool RecordsFolderHeld();
