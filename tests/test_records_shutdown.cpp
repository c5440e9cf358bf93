// SPDX-License-Identifier: MIT
// What the game saves as it shuts down: a name typed, or half typed, on the ranking screen and
// a draw speed chosen on the title survive Escape and the end of the run; nothing changed
// writes nothing. End to end through the runner, each followed by a restart that reads the
// records back.
#include "support/runner_process.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <regex>

namespace {

using zt::Json;

// Title, setup, a round played to its end (seed 3), the end screen left at pass 4300: the
// ranking screen opens with the name A B C at rank 1 of a marked table.
const std::string ToTheRanking = "5 R\n30 R\n4300 U\n";
// Up on the first letter, right, down on the second: B A C, the second letter being edited.
const std::string HalfTheName = "4310 U\n4320 R\n4330 D\n";
// Right, up on the third letter, right: B A D, finished at pass 4360.
const std::string RestOfTheName = "4340 R\n4350 U\n4360 R\n";

struct Folder {
    zt::TempDir dir;
    Folder() { zt::PrepareMedia(dir); }

    zt::RunnerResult Run(const std::string& keys, const std::string& frames,
                         const std::vector<std::string>& more = {}) {
        std::vector<std::string> args = {
            "--dir",    dir.path, "--seed",  "3",          "--keys", zt::KeyScript(dir, keys),
            "--frames", frames,   "--trace", dir / "trace"};
        args.insert(args.end(), more.begin(), more.end());
        return zt::RunRunner(args);
    }
    // The records a new start reads.
    Json Restart() {
        EXPECT_EQ(0, zt::RunRunner({"--dir", dir.path, "--frames", "1", "--dump",
                                    "0:" + (dir / "restart.json")})
                         .code);
        return zt::ReadJson(dir / "restart.json");
    }
    std::vector<std::string> Writes() const { return zt::TraceLines(dir / "trace", "write"); }
    std::string File() const { return zt::ReadFile(dir / "score.zts"); }
};

std::string Name(const Json& entry) {
    std::string s;
    for (int j = 0; j < 3; ++j) s += (char)entry["name"][j].Int();
    return s;
}

bool WrittenByTheGame(const std::string& text) {
    return std::regex_match(text, std::regex("((0|-?[1-9][0-9]*) ){83}"));
}

TEST(RecordsAtShutdown, EscapeRightAfterTheNameIsFinishedKeepsTheEntry) {
    Folder f;
    zt::WriteFile(f.dir / "score.zts", "1 2 3 edited"); // marked: any round reaches rank 1
    zt::RunnerResult run = f.Run(ToTheRanking + HalfTheName + RestOfTheName + "4361 X\n", "5000",
                                 {"--dump", "4360:" + (f.dir / "done.json")});
    ASSERT_EQ(0, run.code) << run.err;
    Json done = zt::ReadJson(f.dir / "done.json");
    ASSERT_EQ(6, done["screenState"].Int());
    ASSERT_EQ(4, done["namePos"].Int());
    ASSERT_EQ("BAD", Name(done["ranking"][0]));
    // The one save is the shutdown's, after the last pass began.
    EXPECT_EQ(std::vector<std::string>{"4361 write score.zts"}, f.Writes());
    EXPECT_TRUE(WrittenByTheGame(f.File())) << f.File();
    // The hand-edited file it replaced is kept, and said so.
    EXPECT_EQ("1 2 3 edited", zt::ReadFile(f.dir / "score.zts.damaged"));
    EXPECT_NE(std::string::npos, run.err.find("its old contents are kept in"));
    EXPECT_EQ(1, std::count(run.err.begin(), run.err.end(), '\n')) << run.err;

    Json again = f.Restart();
    EXPECT_EQ("BAD", Name(again["ranking"][0]));
    EXPECT_EQ(done["ranking"][0]["score"].Int(), again["ranking"][0]["score"].Int());
    EXPECT_EQ(33333, again["ranking"][0]["paramCode"].Int());
    EXPECT_EQ(4, again["namePos"].Int());
}

TEST(RecordsAtShutdown, TheRunEndingDuringNameEntryKeepsTheNameAsItStands) {
    // The runner's last pass is its window closing.
    Folder f;
    zt::WriteFile(f.dir / "score.zts", "1 2 3 edited");
    zt::RunnerResult run =
        f.Run(ToTheRanking + HalfTheName, "4340", {"--dump", "4339:" + (f.dir / "last.json")});
    ASSERT_EQ(0, run.code) << run.err;
    Json last = zt::ReadJson(f.dir / "last.json");
    ASSERT_EQ(2, last["namePos"].Int());
    ASSERT_EQ("BAC", Name(last["ranking"][0]));
    EXPECT_EQ(std::vector<std::string>{"4339 write score.zts"}, f.Writes());

    Json again = f.Restart();
    EXPECT_EQ("BAC", Name(again["ranking"][0]));
    EXPECT_EQ(last["ranking"][0]["score"].Int(), again["ranking"][0]["score"].Int());
    EXPECT_EQ(11, again["newRank"].Int()); // a plain entry now, no name entry pending
}

TEST(RecordsAtShutdown, AChangedDrawSpeedSurvivesEscapeAndNoChangeWritesNothing) {
    Folder f;
    // Down to the speed entry, right to switch it to fast, then Escape.
    const std::string toFast = "2 D\n10 D\n18 D\n26 D\n34 R\n50 X\n";
    ASSERT_EQ(0, f.Run(toFast, "100").code);
    EXPECT_EQ(std::vector<std::string>{"50 write score.zts"}, f.Writes());
    EXPECT_EQ(1, f.Restart()["drawSpeed"].Int());

    // Nothing changed: the file is left as it is.
    const std::string before = f.File();
    ASSERT_EQ(0, f.Run("2 D\n10 U\n30 X\n", "100").code);
    EXPECT_TRUE(f.Writes().empty());
    EXPECT_EQ(before, f.File());

    // Switched back, and the run simply ends.
    ASSERT_EQ(0, f.Run("2 D\n10 D\n18 D\n26 D\n34 R\n", "60").code);
    EXPECT_EQ(std::vector<std::string>{"59 write score.zts"}, f.Writes());
    EXPECT_EQ(2, f.Restart()["drawSpeed"].Int());
}

} // namespace
