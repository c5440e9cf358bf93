// SPDX-License-Identifier: MIT
// What the board's answer to a posted run means for the queued file, and the one line that
// says so. The window's sender and the page's share it, so both treat every answer alike.
#pragma once

#include <string>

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

// What the line needs of an answer: the fields of the board's JSON ("?" where it had none)
// and, when no answer came, why.
struct BoardAnswer {
    int status = 0;
    std::string id = "?", rank = "?", error; // error: "" when the answer had none
    std::string noAnswer;                    // "cannot reach ...", for status 0
};

// "run 42 accepted, rank 7", "run FILE already on the board", "run FILE refused: WHY",
// "run FILE kept for later: WHY"; `run` is the queued file's name.
std::string DescribeOutcome(BoardOutcome outcome, const std::string& run,
                            const BoardAnswer& answer);
