// SPDX-License-Identifier: MIT
#include "online/board_outcome.h"

namespace {

// Status ranges and what they mean; anything not listed is Kept.
const struct {
    // Both ends count, so a single status such as 409 is a row whose low and high are equal.
    int low, high;
    BoardOutcome outcome;
} outcomeTable[] = {
    {0, 0, BoardOutcome::KeptBoardAway},      {201, 201, BoardOutcome::Accepted},
    {409, 409, BoardOutcome::AlreadyOnBoard}, {422, 422, BoardOutcome::Refused},
    {429, 429, BoardOutcome::KeptBoardAway},  {500, 599, BoardOutcome::KeptBoardAway},
};

} // namespace

// The ranges do not overlap, so at most one row can match: 503 lies in 500..599 and gives
// KeptBoardAway, while 404 runs off the end and gives Kept.
BoardOutcome OutcomeOfStatus(int status) {
    for (const auto& row : outcomeTable)
        if (status >= row.low && status <= row.high) return row.outcome;
    return BoardOutcome::Kept;
}

// An outcome left out of this test keeps its file in the outbox.
bool RemovesRun(BoardOutcome outcome) {
    return outcome == BoardOutcome::Accepted || outcome == BoardOutcome::AlreadyOnBoard ||
           outcome == BoardOutcome::Refused;
}

bool EndsSweep(BoardOutcome outcome) {
    return outcome == BoardOutcome::KeptBoardAway;
}

std::string DescribeOutcome(BoardOutcome outcome, const std::string& run,
                            const BoardAnswer& answer) {
    switch (outcome) {
    case BoardOutcome::Accepted:
        return "run " + answer.id + " accepted, rank " + answer.rank;
    case BoardOutcome::AlreadyOnBoard:
        return "run " + run + " already on the board";
    case BoardOutcome::Refused:
        // The error text starts empty, unlike id and rank, so its "?" is put in here.
        return "run " + run + " refused: " + (answer.error.empty() ? "?" : answer.error);
    case BoardOutcome::Kept:
    case BoardOutcome::KeptBoardAway:
        break;
    }
    // Status 0 has only noAnswer to show; status 503 with the error "busy" reads "the board
    // answered 503, busy".
    std::string why = answer.status == 0 ? answer.noAnswer
                                         : "the board answered " + std::to_string(answer.status) +
                                               (answer.error.empty() ? "" : ", " + answer.error);
    return "run " + run + " kept for later: " + why;
}
