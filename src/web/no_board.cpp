// SPDX-License-Identifier: MIT
// The board client in the browser: a page only watches, so it sends no runs and never
// connects anywhere.
#include "online/board.h"

bool ParseBoardUrl(const std::string&, BoardUrl&) {
    return false;
}
void ConfigureBoard(const std::string&, int) {}
void StartBoard(const std::string&) {}
void QueueBoardRun(const Replay&, const std::string&) {}
void StopBoard() {}
int RemoveBoardLeftovers() {
    return 0;
}
