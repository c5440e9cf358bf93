// SPDX-License-Identifier: MIT
// The world ranking this copy sends its ranked runs to: named by `board = URL` in
// settings.ini or by --board URL (which wins). Without one nothing is queued, no thread
// starts and the network is never touched.
#pragma once

#include <string>

struct Replay;

// A board's address split for the HTTP client: "http://host:port" and the path the API
// sits under ("" or "/zentaris").
struct BoardUrl {
    std::string origin;
    std::string prefix;
};

// http:// or https://, a host name or address ([::1] for IPv6), an optional port and an
// optional path; nothing else (no user, query or fragment). False for anything else.
bool ParseBoardUrl(const std::string& text, BoardUrl& out);

// The program's choice, before RunGame: --board's URL ("" when not given), and how long the
// shutdown may wait for the sender to finish the outbox.
void ConfigureBoard(const std::string& option, int exitWaitMillis);

// At start-up, with settings.ini's `board` (--board wins): picks the board and starts the
// sender, which sends what earlier runs left in the outbox.
void StartBoard(const std::string& settingsUrl);
// After the name of a ranked score-attack run has been typed: queues its replay under the
// replay file's name, and wakes the sender. Nothing without a board.
void QueueBoardRun(const Replay& replay, const std::string& replayFile);
// At shutdown: lets the sender finish the outbox within the wait, then ends it.
void StopBoard();
// What outbox writes cut short left behind, removed; how many files.
int RemoveBoardLeftovers();
