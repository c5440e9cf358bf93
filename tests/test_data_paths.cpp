// SPDX-License-Identifier: MIT
// The game's options, and where a copy finds its media and keeps its records: beside the
// program in a build tree, the user's data folder when installed.
#include "base/data_paths.h"
#include "support/install_rig.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using zt::CommandResult;
using zt::Contains;
using zt::ModeOf;
using zt::RunCommand;

// Runs the real program once per case and checks its exit code and both output streams: 0 when it
// answers, 2 when it refuses its arguments. A bad option wins over --help, so "--help --bogus"
// prints no help on the standard output.
TEST(Options, HelpVersionAndBadArguments) {
    const std::string build = zt::BuildDir();
    zt::TempDir t;
    const std::string fifo = t / "pipe.ztr"; // nothing ever writes into it
    // Opening a pipe for reading normally waits for a writer. A program that simply opened the
    // replay would hang here, so it has to find out that this is no regular file without waiting.
    ASSERT_EQ(0, mkfifo(fifo.c_str(), 0644));
    struct Case {
        std::vector<std::string> args;
        int code;
        // An empty list is a demand too: that stream must then stay silent.
        std::vector<std::string> out, err; // parts each stream must hold
    } cases[] = {
        {{"--help"},
         0,
         {"usage: zentaris [--help] [--version] [--replay FILE] [--board URL] [--language ja|en]\n",
          "--version", "--replay FILE", "--board URL", "(run from its build tree)",
          "reads its media from\n  " + build + "/media\n",
          "keeps its records in\n  " + build + "\n"},
         {}},
        {{"--version"}, 0, {"zentaris " + zt::ProjectVersion() + "\n"}, {}},
        {{"--frobnicate"}, 2, {}, {"zentaris: unknown option --frobnicate\n", "usage: zentaris"}},
        {{"score.zts"}, 2, {}, {"zentaris: unexpected argument score.zts\n", "usage: zentaris"}},
        {{"--help", "--bogus"}, 2, {}, {"unknown option --bogus"}},
        {{"--replay"}, 2, {}, {"zentaris: --replay needs FILE\n"}},
        {{"--replay", "nowhere.ztr"},
         2,
         {},
         {"zentaris: cannot watch ", "nowhere.ztr: No such file"}},
        {{"--replay", "/dev/null"},
         2,
         {},
         {"zentaris: cannot watch /dev/null: not a regular file\n"}},
        {{"--replay", fifo}, 2, {}, {"zentaris: cannot watch " + fifo + ": not a regular file\n"}},
        {{"--board"}, 2, {}, {"zentaris: --board needs URL\n"}},
        {{"--board", "127.0.0.1:8642"}, 2, {}, {"zentaris: --board expects http://"}},
        {{"--language"}, 2, {}, {"zentaris: --language needs ja|en\n"}},
        {{"--language", "de"}, 2, {}, {"zentaris: --language expects ja or en, not de\n"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> argv = {ZENTARIS_GAME};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        // No display: none of these may try to open the window.
        CommandResult r = RunCommand(argv, {"-DISPLAY", "-WAYLAND_DISPLAY"});
        // Names the case in a failure by its first argument, which every case has.
        SCOPED_TRACE(c.args[0]);
        EXPECT_EQ(r.code, c.code) << r.err;
        for (const std::string& part : c.out) EXPECT_TRUE(Contains(r.out, part)) << r.out;
        for (const std::string& part : c.err) EXPECT_TRUE(Contains(r.err, part)) << r.err;
        // The loops above check nothing for an empty list, so silence has to be checked on its
        // own.
        if (c.out.empty()) {
            EXPECT_EQ(r.out, "");
        }
        if (c.err.empty()) {
            EXPECT_EQ(r.err, "");
        }
    }
    // The table looks only for parts of the text; here the whole output must be this one line,
    // with nothing around it.
    EXPECT_EQ(RunCommand({ZENTARIS_GAME, "--version"}).out,
              "zentaris " + zt::ProjectVersion() + "\n");
}

// Both programs' folders have the same data folder at ../share/zentaris, so its presence cannot
// decide between them.
TEST(DataPaths, BuildTreeIsKnownByItsCacheNotByANeighbouringInstall) {
    zt::TempDir t;
    // A build tree whose parent holds an installed data folder, and an installed program.
    for (const char* dir : {"build", "share", "share/zentaris", "share/zentaris/media", "bin"})
        ASSERT_EQ(mkdir((t / dir).c_str(), 0755), 0);
    // Empty, yet enough to mark the folder as a build tree: the file's presence counts, not its
    // contents.
    zt::WriteFile(t / "build/CMakeCache.txt", "");

    // The data folder exists beside this one as well, but the cache file comes first, so media and
    // records both stay under build.
    DataPaths build = FindDataPaths(t / "build", "../share/zentaris", nullptr, "/home/u");
    EXPECT_FALSE(build.installed);
    EXPECT_EQ(build.media, t / "build/media");
    EXPECT_EQ(build.records, t / "build");

    DataPaths installed = FindDataPaths(t / "bin", "../share/zentaris", nullptr, "/home/u");
    EXPECT_TRUE(installed.installed);
    // The relative path is resolved from the program's folder: bin/../share/zentaris becomes
    // share/zentaris, with no ".." left in the result.
    EXPECT_EQ(installed.media, t / "share/zentaris/media");
    // Records do not go beside the shared media but under the home folder passed in.
    EXPECT_EQ(installed.records, "/home/u/.local/share/zentaris");
}

TEST(DataPaths, RecordsFolderIsMadeWithPrivateModesAndExistingFoldersKeepTheirs) {
    zt::TempDir t;
    // Made beforehand with a mode other than 0700, so that a change to an existing folder would
    // show.
    ASSERT_EQ(mkdir((t / "home").c_str(), 0755), 0);
    std::string error;
    // Three levels are missing here, and one call makes them all.
    ASSERT_TRUE(MakeRecordsFolder(t / "home/.local/share/zentaris", error)) << error;
    for (const char* made : {"home/.local", "home/.local/share", "home/.local/share/zentaris"})
        EXPECT_EQ(ModeOf(t / made), 0700) << made;
    EXPECT_EQ(ModeOf(t / "home"), 0755);
    // A second call finds everything in place and must succeed, as it would on a later start of
    // the game.
    EXPECT_TRUE(MakeRecordsFolder(t / "home/.local/share/zentaris", error)) << error;

    // A file where a folder belongs: refused, naming the path that failed.
    zt::WriteFile(t / "home/file", "");
    // A folder cannot be made below a regular file, so the call must fail and fill in error.
    EXPECT_FALSE(MakeRecordsFolder(t / "home/file/zentaris", error));
    EXPECT_TRUE(Contains(error, t / "home/file")) << error;
}

} // namespace
