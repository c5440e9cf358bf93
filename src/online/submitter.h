// The sender: one background thread that posts the outbox's replays to the board, so no
// frame ever waits on the network. It sends what is queued at its start and whatever is
// queued later, once per wake; a run the board has not answered for stays for the next start.
#pragma once

#include "online/board.h"

#include <string>

// What an answer to POST /api/runs means for the queued run.
enum class BoardOutcome {
    Accepted,       // 201: verified and ranked
    AlreadyOnBoard, // 409: sent before (an answer lost at a shutdown, say)
    Refused,        // 422: the board's verifier did not get the same round
    Kept,           // another refusal: kept, the next file is tried
    KeptBoardAway,  // no answer, busy (429, 5xx): kept, and the rest wait for the next start
};

// `status` is the HTTP status, 0 when no answer came.
BoardOutcome OutcomeOfStatus(int status);
// The board has decided on the run: its file goes.
bool RemovesRun(BoardOutcome outcome);
// Trying the next file now would only meet the same answer.
bool EndsSweep(BoardOutcome outcome);

// Starts the thread sending `folder`'s files to the board (at most one sender at a time).
void StartSender(const BoardUrl& board, const std::string& folder);
// A file was queued: the thread goes through the outbox again.
void WakeSender();
// Lets the thread finish the outbox for up to `waitMillis`, then breaks off a request still
// waiting for its answer (the run stays queued). Does nothing when no sender runs.
void StopSender(int waitMillis);
