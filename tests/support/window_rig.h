// SPDX-License-Identifier: MIT
// The real game window under Xvfb: a private display, the game in a process group of its
// own, and what its title menu shows, read back through the X server.
#pragma once

#include "support/install_rig.h"

#include <array>
#include <csignal>
#include <map>
#include <poll.h>
#include <sstream>
#include <string>
#include <vector>

namespace zt {

// An Xvfb server on a display number it picks itself, stopped when the object goes. It must
// not reset when its last client leaves: a game started in that moment finds no display.
struct VirtualDisplay {
    pid_t pid = -1;
    int reader = -1;
    std::string name;

    explicit VirtualDisplay(const std::string& errFile, const std::string& screen = "800x600x24") {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid = Spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", screen,
                     "-nolisten", "tcp", "-noreset"},
                    {}, "", errFile);
        close(fds[1]);
        // The number comes in more than one write, and Xvfb gives up if the pipe closes
        // before the last one: read up to the newline, close only when the server is done.
        reader = fds[0];
        std::string number;
        pollfd p = {reader, POLLIN, 0};
        char c;
        while (number.find('\n') == std::string::npos && poll(&p, 1, 20000) == 1 &&
               read(reader, &c, 1) == 1)
            number += c;
        if (number.find('\n') != std::string::npos)
            name = ":" + std::to_string(atoi(number.c_str()));
    }
    ~VirtualDisplay() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
        if (reader >= 0) close(reader);
    }
};

// The game started in a process group of its own, so a hung run is ended whole.
struct WindowGame {
    pid_t pid = -1;
    int code = -2;

    WindowGame(const std::vector<std::string>& argv, const std::string& errFile)
        : pid(Spawn(argv, {}, "", errFile, true)) {}
    // True once the game has ended; `code` is then its exit code, -1 if it did not exit.
    bool Ended() {
        int status;
        if (pid > 0 && code == -2 && waitpid(pid, &status, WNOHANG) == pid)
            code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return code != -2;
    }
    // The exit code, or -1 when the game is still running after `seconds`.
    int Wait(int seconds) {
        for (int i = 0; i < seconds * 10 && !Ended(); ++i) usleep(100000);
        return Ended() ? code : -1;
    }
    ~WindowGame() {
        if (pid <= 0 || Ended()) return;
        kill(-pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
};

// What the window shows, read from one column of pixels through the X server: the title
// entry the menu's blinking frame marks, the ranking screen (its orange rule), or neither.
constexpr int OnRanking = -1, Unknown = 0, RankingEntry = 355;

inline int ReadScreen(const std::string& display, const std::string& window) {
    CommandResult r =
        RunCommand({"import", "-window", window, "-crop", "1x380+216+50", "-depth", "8", "txt:-"},
                   {"DISPLAY=" + display});
    std::map<int, std::array<int, 3>> column;
    std::istringstream in(r.out);
    for (std::string line; std::getline(in, line);) {
        int x, y, red, green, blue;
        if (sscanf(line.c_str(), "%d,%d: (%d,%d,%d", &x, &y, &red, &green, &blue) == 5)
            column[50 + y] = {red, green, blue};
    }
    if (column[55] == std::array<int, 3>{230, 120, 30}) return OnRanking;
    // The frame's left edge at x 216 blinks through (150 + 10k, 200 - 10k, 200).
    for (int entry = 250; entry <= 390; entry += 35) {
        std::array<int, 3> p = column[entry + 14];
        if (p[2] == 200 && p[0] >= 150 && p[0] <= 240 && p[0] + p[1] == 350) return entry;
    }
    return Unknown;
}

} // namespace zt
