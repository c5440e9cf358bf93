// SPDX-License-Identifier: MIT
// A whole score-attack run through the headless game: title, setup, a round played to its
// end, the end screen, a name typed into the ranking, back to the title; then a restart in
// the same folder that finds the entry in the saved records.
#include "support/screen_rig.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using zt::Json;

// Lines "X Y SIZE R G B TEXT" of a text capture, by their top-left corner.
std::string TextAt(const std::string& file, int x, int y) {
    std::istringstream in(zt::ReadFile(file));
    std::string line;
    while (std::getline(in, line)) {
        int tx, ty, used = 0;
        if (sscanf(line.c_str(), "%d %d %*d %*d %*d %*d%n", &tx, &ty, &used) == 2 && tx == x &&
            ty == y)
            return line.substr(used + 1);
    }
    return "<none>";
}

std::vector<int> Name(const Json& entry) {
    const Json& n = entry["name"];
    return {(int)n[0].Int(), (int)n[1].Int(), (int)n[2].Int()};
}

bool HasLine(const std::vector<std::string>& lines, const std::string& line) {
    for (const std::string& l : lines)
        if (l == line) return true;
    return false;
}

TEST(ScoreAttackRun, FromTheTitleToTheRankingAndBackAcrossARestart) {
    zt::TempDir dir;
    PrepareMedia(dir);
    // A hand-edited file: every entry is marked and refilled with small scores, so any
    // finished round reaches rank 1.
    zt::WriteFile(dir / "score.zts", "1 2 3 edited");

    // Title: right on the first entry. Setup: right on the start row once the guard is down.
    // The round then runs untouched to its end (4000 frames at most), the end screen is
    // left well after its five seconds, and the name B A D is typed: up, right, down,
    // right, up, right; a last key leaves the finished ranking.
    std::string keys = zt::KeyScript(dir, "5 R\n30 R\n"
                                          "4300 U\n"
                                          "4310 U\n4320 R\n4330 D\n4340 R\n4350 U\n4360 R\n"
                                          "4380 D\n");
    ASSERT_EQ(0, zt::RunHeadless(
                     {"--dir", dir.path, "--seed", "3", "--frames", "4390", "--keys", keys,
                      "--trace", dir / "run.trace", "--dump", "4299:" + (dir / "end.json"),
                      "--dump", "4300:" + (dir / "entered.json"), "--texts",
                      "4345:" + (dir / "entry.txt"), "--dump", "4389:" + (dir / "back.json")}));

    Json end = zt::ReadJson(dir / "end.json");
    ASSERT_TRUE(end["screenState"].Int() == 4 || end["screenState"].Int() == 5);
    ASSERT_GT(end["nowMillis"].Int() - end["inputWait"].Int(), 5000);
    long long total = end["finalScore"].Int();
    EXPECT_GT(total, end["score"].Int()); // the bonuses were added

    Json entered = zt::ReadJson(dir / "entered.json");
    EXPECT_EQ(entered["screenState"].Int(), 6);
    EXPECT_EQ(entered["newRank"].Int(), 1);
    EXPECT_EQ(entered["namePos"].Int(), 1);
    EXPECT_EQ(entered["ranking"][0]["score"].Int(), total);
    EXPECT_EQ(entered["ranking"][0]["paramCode"].Int(), 33333);
    EXPECT_EQ(Name(entered["ranking"][0]), (std::vector<int>{65, 66, 67}));

    // Mid-entry: the letters typed so far, the rest still marked.
    EXPECT_EQ(TextAt(dir / "entry.txt", 325, 100), "B");
    EXPECT_EQ(TextAt(dir / "entry.txt", 340, 100), "A");
    EXPECT_EQ(TextAt(dir / "entry.txt", 355, 100), "C");
    EXPECT_EQ(TextAt(dir / "entry.txt", 325, 130), "ﾌｾｲ");

    std::vector<std::string> trace = zt::TraceLines(dir / "run.trace");
    for (const char* line : {"4300 delay 200", "4300 sound-loop media/loop2.mp3",
                             "4360 sound media/decide9.wav", "4380 sound-stop media/loop2.mp3",
                             "4380 music media/tamsp12.mid", "4380 write score.zts"})
        EXPECT_TRUE(HasLine(trace, line)) << line;

    Json back = zt::ReadJson(dir / "back.json");
    EXPECT_EQ(back["screenState"].Int(), 1);
    EXPECT_EQ(back["newRank"].Int(), 11);
    EXPECT_EQ(Name(back["ranking"][0]), (std::vector<int>{'B', 'A', 'D'}));

    // A restart reads the entry back; viewing the ranking from the title shows it, and
    // leaving keeps the title tune and saves again.
    keys = zt::KeyScript(dir, "2 D\n10 D\n18 D\n26 R\n45 D\n", "view.txt");
    ASSERT_EQ(0,
              zt::RunHeadless({"--dir", dir.path, "--frames", "50", "--keys", keys, "--trace",
                               dir / "view.trace", "--dump", "0:" + (dir / "start.json"), "--texts",
                               "30:" + (dir / "view.txt"), "--dump", "49:" + (dir / "left.json")}));
    Json start = zt::ReadJson(dir / "start.json");
    EXPECT_EQ(start["ranking"][0]["score"].Int(), total);
    EXPECT_EQ(start["ranking"][0]["paramCode"].Int(), 33333);
    EXPECT_EQ(Name(start["ranking"][0]), (std::vector<int>{'B', 'A', 'D'}));
    EXPECT_EQ(Name(start["ranking"][1]), (std::vector<int>{204, 190, 178}));

    EXPECT_EQ(TextAt(dir / "view.txt", 325, 100), "BAD");
    char shown[32];
    snprintf(shown, sizeof shown, " = %10lld0", total);
    EXPECT_EQ(TextAt(dir / "view.txt", 90, 100), shown);

    EXPECT_EQ(zt::ReadJson(dir / "left.json")["screenState"].Int(), 1);
    EXPECT_EQ(zt::TraceLines(dir / "view.trace", "write").size(), 1u);
    for (const std::string& line : zt::TraceLines(dir / "view.trace", "music"))
        EXPECT_EQ(line, "-1 music media/tamsp12.mid"); // only the start-up tune
}

} // namespace
