// SPDX-License-Identifier: MIT
// Temporary files that a save cut short by a kill leaves behind: a later start removes the
// game's own, by name, in its own folders, and only while it holds the records folder.
#include "support/runner_process.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct Planted {
    const char* path;
    bool removed;
};

// Every name a killed save of each writer leaves, and neighbours that are not the game's.
const Planted planted[] = {
    {"score.zts.tmp", true},
    {"score.zts.damaged.tmp", true},
    {"settings.ini.tmp", true},
    {"replays/.20260101-000000-10.ztr.tmp", true},
    {"replays/.20260101-000000-10-2.ztr.tmp", true},
    {"replays/.ranked.txt.tmp", true},
    {"outbox/20260101-000000-10.ztr.tmp", true},
    {"notes.tmp", false},
    {"score.zts.bak.tmp", false},
    {"replays/.my-best-round.ztr.tmp", false},
    {"replays/20260101-000000-10.ztr.tmp", false}, // the replay writer's temporaries are hidden
    {"outbox/.20260101-000000-10.ztr.tmp", false},
    {"outbox/notes.ztr.tmp", false},
};

void Plant(const zt::TempDir& dir) {
    for (const char* folder : {"replays", "outbox"})
        ASSERT_EQ(0, mkdir((dir / folder).c_str(), 0755));
    for (const Planted& p : planted) zt::WriteFile(dir / p.path, "half a save");
}

TEST(Leftovers, TheGamesOwnAreRemovedAtStartAndNothingElse) {
    zt::TempDir dir, outside;
    Plant(dir);
    // Not a regular file, or a link to one elsewhere: left alone, and so is what it points to.
    ASSERT_EQ(0, unlink((dir / "settings.ini.tmp").c_str()));
    ASSERT_EQ(0, mkdir((dir / "settings.ini.tmp").c_str(), 0755));
    zt::WriteFile(outside / "precious", "mine");
    ASSERT_EQ(0, unlink((dir / "score.zts.damaged.tmp").c_str()));
    ASSERT_EQ(0, symlink((outside / "precious").c_str(), (dir / "score.zts.damaged.tmp").c_str()));

    zt::RunnerResult r = zt::RunRunner({"--dir", dir.path, "--null", "--frames", "1"});
    EXPECT_EQ(0, r.code);
    EXPECT_EQ("zentaris: removed 5 temporary files left by an interrupted save\n", r.err);
    for (const Planted& p : planted) {
        SCOPED_TRACE(p.path);
        struct stat st;
        const bool there = lstat((dir / p.path).c_str(), &st) == 0;
        const bool special = std::string(p.path) == "settings.ini.tmp" ||
                             std::string(p.path) == "score.zts.damaged.tmp";
        EXPECT_EQ(there, !p.removed || special);
    }
    EXPECT_EQ("mine", zt::ReadFile(outside / "precious"));

    // Nothing left: a start says nothing.
    r = zt::RunRunner({"--dir", dir.path, "--null", "--frames", "1"});
    EXPECT_EQ("", r.err);
}

TEST(Leftovers, NoneGoesWhileAnotherCopyHoldsTheFolderNorInAReplayFolderGiven) {
    zt::TempDir dir, given;
    Plant(dir);
    // Another copy's saves in progress look exactly like leftovers: while it runs, nothing.
    int lock = open((dir / "zentaris.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(0, flock(lock, LOCK_EX | LOCK_NB));
    EXPECT_EQ(3, zt::RunRunner({"--dir", dir.path, "--null", "--frames", "1"}).code);
    for (const Planted& p : planted) EXPECT_TRUE(zt::FileExists(dir / p.path)) << p.path;
    close(lock);

    // A replay folder named with --replay-dir may be shared by runs on other folders.
    zt::WriteFile(given / ".20260101-000000-10.ztr.tmp", "another run's write");
    zt::RunnerResult r =
        zt::RunRunner({"--dir", dir.path, "--null", "--frames", "1", "--replay-dir", given.path});
    EXPECT_EQ(0, r.code);
    EXPECT_EQ("zentaris: removed 4 temporary files left by an interrupted save\n", r.err);
    EXPECT_TRUE(zt::FileExists(given / ".20260101-000000-10.ztr.tmp"));
    EXPECT_TRUE(zt::FileExists(dir / "replays/.20260101-000000-10.ztr.tmp"));
    EXPECT_FALSE(zt::FileExists(dir / "outbox/20260101-000000-10.ztr.tmp"));
}

} // namespace
