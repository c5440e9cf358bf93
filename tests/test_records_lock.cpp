// SPDX-License-Identifier: MIT
// One running copy per records folder: a second copy on the same folder stops with exit code
// 3 and one line while the first runs, a killed copy never blocks the next, and copies on
// different folders run side by side.
#include "support/runner_process.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <sys/file.h>

namespace {

// A runner left running; killed, if still there, when the test ends.
struct Background {
    pid_t pid;
    ~Background() {
        if (pid > 0 && kill(pid, SIGKILL) == 0) zt::ExitCode(pid);
    }
};

// The runner holds its folder before the kit starts, so once "init" is traced it has it.
bool Started(const std::string& trace, pid_t pid) {
    for (int i = 0; i < 600; ++i) {
        if (zt::ReadFile(trace).find(" init") != std::string::npos) return true;
        if (waitpid(pid, nullptr, WNOHANG) == pid) return false;
        usleep(50000);
    }
    return false;
}

TEST(RecordsLock, ASecondCopyStopsWhileTheFirstRunsAndAKilledOneNeverBlocks) {
    zt::TempDir dir, other;
    Background first{zt::SpawnRunner(
        {"--dir", dir.path, "--realtime", "--frames", "100000000", "--trace", dir / "first.trace"},
        -1)};
    ASSERT_TRUE(Started(dir / "first.trace", first.pid));

    zt::RunnerResult second = zt::RunRunner({"--dir", dir.path, "--frames", "1"});
    EXPECT_EQ(3, second.code);
    EXPECT_EQ("zentaris: already running with the records in " + zt::RealPath(dir.path) + "\n",
              second.err);
    // Another folder holds other records: it runs meanwhile.
    zt::RunnerResult beside = zt::RunRunner({"--dir", other.path, "--frames", "1"});
    EXPECT_EQ(0, beside.code) << beside.err;

    ASSERT_EQ(0, kill(first.pid, SIGKILL));
    EXPECT_EQ(-1, zt::ExitCode(first.pid));
    first.pid = 0;
    zt::RunnerResult next = zt::RunRunner({"--dir", dir.path, "--frames", "1"});
    EXPECT_EQ(0, next.code);
    EXPECT_EQ("", next.err);
}

TEST(RecordsLock, TheWindowGameStopsTooWhenItsFolderIsTaken) {
    std::string game = zt::RealPath(ZENTARIS_GAME);
    std::string lock = game.substr(0, game.rfind('/')) + "/zentaris.lock";
    int fd = open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) fd = open(lock.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) GTEST_SKIP() << "cannot open " << lock;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        GTEST_SKIP() << "the game is running from " << game;
    }
    zt::TempDir dir;
    // No display: the line is all there is (the message box cannot open).
    std::string command =
        "env -u DISPLAY -u WAYLAND_DISPLAY '" + game + "' 2>'" + (dir / "err") + "' >/dev/null";
    int status = system(command.c_str());
    close(fd);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(3, WEXITSTATUS(status));
    EXPECT_EQ("zentaris: already running with the records in " + game.substr(0, game.rfind('/')) +
                  "\n",
              zt::ReadFile(dir / "err"));
}

} // namespace
