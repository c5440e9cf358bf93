// SPDX-License-Identifier: MIT
#include "online/board.h"

#include "online/outbox.h"
#include "online/submitter.h"
#include "replay/replay_file.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

namespace {

std::string optionUrl;   // --board, wins over settings.ini
int exitWait = 0;        // milliseconds the shutdown gives the sender
bool boardNamed = false; // a board was picked at the start
const char* const Schemes[] = {"http://", "https://"};

// True for an empty string, so callers check for that where it matters. The cast is needed because
// the ctype tests are undefined for negative values.
bool AllOf(const std::string& s, int (*test)(int), const char* also) {
    for (char c : s)
        if (!test((unsigned char)c) && !strchr(also, c)) return false;
    return true;
}

} // namespace

// Writes to out only on success. After the scheme, HOST:8080/rank/ gives an origin of the scheme
// with HOST:8080 and the prefix /rank.
bool ParseBoardUrl(const std::string& text, BoardUrl& out) {
    std::string rest, scheme;
    for (const char* s : Schemes)
        if (text.rfind(s, 0) == 0) scheme = s, rest = text.substr(strlen(s));
    if (scheme.empty() || text.size() > 512) return false;
    const size_t slash = rest.find('/');
    const std::string hostPort = rest.substr(0, slash);
    std::string path = slash == std::string::npos ? "" : rest.substr(slash);
    std::string host, port;
    if (!hostPort.empty() && hostPort[0] == '[') { // an IPv6 address
        const size_t close = hostPort.find(']');
        // At 3 the brackets hold two characters, the length of the shortest IPv6 address, "::".
        if (close == std::string::npos || close < 3) return false;
        if (!AllOf(hostPort.substr(1, close - 1), isxdigit, ":")) return false;
        host = hostPort.substr(0, close + 1);
        port = hostPort.substr(close + 1);
    } else {
        const size_t colon = hostPort.find(':');
        host = hostPort.substr(0, colon);
        // The port keeps its colon, so "HOST:" leaves ":" and is refused below, while plain "HOST"
        // leaves nothing and passes.
        port = colon == std::string::npos ? "" : hostPort.substr(colon);
        if (host.empty() || !AllOf(host, isalnum, ".-")) return false;
    }
    if (!port.empty()) {
        const std::string digits = port.substr(1);
        if (port[0] != ':' || digits.empty() || digits.size() > 5 || !AllOf(digits, isdigit, ""))
            return false;
        const long n = atol(digits.c_str());
        if (n < 1 || n > 65535) return false;
    }
    // A query or a fragment fails here, since ? and # are not among the characters allowed.
    if (!AllOf(path, isalnum, "-._~/%")) return false;
    while (!path.empty() && path.back() == '/') path.pop_back();
    out.origin = scheme + hostPort;
    out.prefix = path;
    return true;
}

// Must come before StartBoard and StopBoard, which read these values.
void ConfigureBoard(const std::string& option, int exitWaitMillis) {
    optionUrl = option;
    exitWait = exitWaitMillis;
}

void StartBoard(const std::string& settingsUrl) {
    // The option wins even when it does not parse: there is no falling back to the settings.
    const std::string& url = optionUrl.empty() ? settingsUrl : optionUrl;
    BoardUrl board;
    boardNamed = !url.empty() && ParseBoardUrl(url, board);
    if (boardNamed) StartSender(board, OutboxFolder);
}

void QueueBoardRun(const Replay& replay, const std::string& replayFile) {
    if (!boardNamed) return;
    // The replay's own name, so the two files are easy to match up.
    std::string stem = replayFile.substr(0, replayFile.rfind(".ztr"));
    // Without a replay file name the stem is built from the run itself.
    if (stem.empty())
        stem = "run-" + std::to_string(replay.date) + "-" +
               std::to_string(replay.results.finalScore) + "0";
    // The sender is woken only once the file is in the outbox.
    if (QueueOutboxFile(OutboxFolder, stem, EncodeReplay(replay))) WakeSender();
}

// With boardNamed cleared, later runs are no longer queued.
void StopBoard() {
    StopSender(exitWait);
    boardNamed = false;
}

int RemoveBoardLeftovers() {
    return RemoveOutboxLeftovers(OutboxFolder);
}
