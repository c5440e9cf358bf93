// SPDX-License-Identifier: MIT
// Saves that cannot be made: a read-only folder, a full disk, a file-size limit. Each prints
// one line naming the file and the reason, the game ends normally, and the old file stays
// byte for byte as it was. End to end through the runner.
#include "support/runner_process.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

// Down to the speed entry and right: the draw speed changes, so Escape saves.
const char* const SwitchSpeedThenEscape = "2 D\n10 D\n18 D\n26 D\n34 R\n50 X\n";

class SaveFailures : public ::testing::Test {
  protected:
    zt::TempDir work; // key scripts, outside the folder that fails
    zt::TempDir dir;  // the records folder
    std::string old;

    void SetUp() override {
        // A first run saves the file that the failing run must leave alone.
        ASSERT_EQ(0, Save().code);
        old = zt::ReadFile(dir / "score.zts");
        ASSERT_FALSE(old.empty());
    }
    void TearDown() override { chmod(dir.path.c_str(), 0755); }

    zt::RunnerResult Save(const std::function<void()>& inChild = {}) {
        return zt::RunRunner(
            {"--dir", dir.path, "--keys", zt::KeyScript(work, SwitchSpeedThenEscape)}, inChild);
    }
    void ExpectOneLineAndTheOldFile(const zt::RunnerResult& run, const std::string& reason) {
        EXPECT_EQ(0, run.code);
        EXPECT_EQ("zentaris: could not save " + zt::RealPath(dir.path) + "/score.zts: " + reason +
                      "\n",
                  run.err);
        EXPECT_EQ(old, zt::ReadFile(dir / "score.zts"));
        EXPECT_FALSE(zt::FileExists(dir / "score.zts.tmp"));
    }
    // This test's own mount namespace: mounts made here vanish with the test process.
    static bool PrivateMounts() {
        return geteuid() == 0 && unshare(CLONE_NEWNS) == 0 &&
               mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    }
};

TEST_F(SaveFailures, ReadOnlyFolder) {
    if (geteuid() != 0) {
        ASSERT_EQ(0, chmod(dir.path.c_str(), 0555));
        ExpectOneLineAndTheOldFile(Save(), "cannot create score.zts.tmp: Permission denied");
        return;
    }
    // Permissions do not stop root: the folder is mounted read-only instead.
    if (!PrivateMounts()) GTEST_SKIP() << "no private mount namespace to make a read-only folder";
    ASSERT_EQ(0, mount(dir.path.c_str(), dir.path.c_str(), nullptr, MS_BIND, nullptr));
    ASSERT_EQ(0,
              mount(nullptr, dir.path.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr));
    zt::RunnerResult run = Save();
    ASSERT_EQ(0, umount(dir.path.c_str()));
    ExpectOneLineAndTheOldFile(run, "cannot create score.zts.tmp: Read-only file system");
}

TEST_F(SaveFailures, FullDisk) {
    if (!PrivateMounts()) GTEST_SKIP() << "a full disk is a tiny tmpfs, which needs root";
    // One page of tmpfs: the old file fills it.
    ASSERT_EQ(0, mount("zentaris-full", dir.path.c_str(), "tmpfs", 0, "size=4k"));
    zt::WriteFile(dir / "score.zts", old);
    ASSERT_EQ(old, zt::ReadFile(dir / "score.zts"));
    zt::RunnerResult run = Save();
    ExpectOneLineAndTheOldFile(run, "cannot write score.zts.tmp: No space left on device");
    ASSERT_EQ(0, umount(dir.path.c_str()));
}

TEST_F(SaveFailures, FileSizeLimit) {
    // ulimit -f 0: the write fails with an error instead of the signal ending the game.
    ExpectOneLineAndTheOldFile(Save([] {
                                   rlimit none = {0, 0};
                                   setrlimit(RLIMIT_FSIZE, &none);
                               }),
                               "cannot write score.zts.tmp: File too large");
}

} // namespace
