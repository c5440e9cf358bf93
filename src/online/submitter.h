// SPDX-License-Identifier: MIT
// The sender: one background thread that posts the outbox's replays to the board, so no
// frame ever waits on the network. It sends what is queued at its start and whatever is
// queued later, once per wake; a run the board has not answered for stays for the next start.
#pragma once

#include "online/board.h"
#include "online/board_outcome.h"

#include <string>

// Starts the thread sending `folder`'s files to the board (at most one sender at a time).
void StartSender(const BoardUrl& board, const std::string& folder);
// A file was queued: the thread goes through the outbox again.
void WakeSender();
// Lets the thread finish the outbox for up to `waitMillis`, then breaks off a request still
// waiting for its answer (the run stays queued). Does nothing when no sender runs.
void StopSender(int waitMillis);
