// SPDX-License-Identifier: MIT
// The game sends its ranked runs to a real board: a runner session that enters the ranking
// with a board named puts its run on the board; with the board down the run waits in the
// outbox and goes at the next start; a watched replay never goes.
#include "support/board_rig.h"
#include "support/play_page.h"

#include <dirent.h>
#include <gtest/gtest.h>

using zt::Json;

namespace {

std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* d = opendir(folder.c_str())) {
        while (dirent* e = readdir(d))
            if (e->d_name[0] != '.') names.push_back(e->d_name);
        closedir(d);
    }
    return names;
}

class BoardSubmit : public zt::BoardTest {
  protected:
    zt::TempDir seat;
    std::string Url(int port) const { return "http://127.0.0.1:" + std::to_string(port); }

    // Plays the ranked round in the seat; returns the runner's stderr.
    std::string PlayRankedRound(const std::vector<std::string>& more) {
        zt::PrepareMedia(seat);
        zt::WriteFile(seat / "score.zts", "1 2 3 edited"); // an empty ranking
        std::vector<std::string> args = {"--dir",  seat.path, "--null",
                                         "--seed", "11",      "--frames",
                                         "4390",   "--keys",  zt::KeyScript(seat, zt::RankedRoundKeys)};
        args.insert(args.end(), more.begin(), more.end());
        EXPECT_EQ(zt::RunHeadless(args, seat / "stderr"), 0);
        return zt::ReadFile(seat / "stderr");
    }
    // A short session in the seat that plays nothing: only the outbox left by earlier ones.
    std::string StartAgain(const std::vector<std::string>& more) {
        std::vector<std::string> args = {"--dir", seat.path, "--null", "--frames", "10"};
        args.insert(args.end(), more.begin(), more.end());
        EXPECT_EQ(zt::RunHeadless(args, seat / "stderr2"), 0);
        return zt::ReadFile(seat / "stderr2");
    }
    // The replay the game kept for its ranking entry.
    std::string RankedReplay() {
        const std::string ranked = zt::ReadFile(seat / "replays/ranked.txt"); // "SCORE FILE\n"
        return zt::ReadFile(
            seat / ("replays/" +
                    ranked.substr(ranked.find(' ') + 1, ranked.find('\n') - ranked.find(' ') - 1)));
    }
    // The board holds exactly this replay, as its only run, under the name typed.
    void ExpectOnBoard(const std::string& replay) {
        const Json top = zt::Get(board.port, "/api/top").json();
        ASSERT_EQ(top["total"].Int(), 1);
        EXPECT_EQ(top["runs"][0]["name"].text, "BAD");
        EXPECT_EQ(top["runs"][0]["rank"].Int(), 1);
        const zt::Reply back = zt::Get(
            board.port, "/api/runs/" + std::to_string(top["runs"][0]["id"].Int()) + "/replay");
        ASSERT_EQ(back.status, 200);
        EXPECT_TRUE(back.body == replay) << "the board's copy differs from the game's replay";
    }
};

TEST_F(BoardSubmit, ARankedRunGoesToTheBoardOnceItsNameIsTyped) {
    const std::string err = PlayRankedRound({"--board", Url(board.port)});
    EXPECT_NE(err.find("zentaris: board: run 1 accepted, rank 1\n"), std::string::npos) << err;
    EXPECT_TRUE(FilesIn(seat / "outbox").empty());
    const std::string replay = RankedReplay();
    ASSERT_FALSE(replay.empty());
    ExpectOnBoard(replay);

    // Watching that replay with the board named sends nothing and queues nothing.
    zt::TempDir watcher;
    zt::PrepareMedia(watcher);
    zt::WriteFile(watcher / "r.ztr", replay);
    ASSERT_EQ(zt::RunHeadless({"--dir", watcher.path, "--null", "--replay", watcher / "r.ztr",
                               "--board", Url(board.port)},
                              watcher / "stderr"),
              0);
    EXPECT_EQ(zt::ReadFile(watcher / "stderr").find("board:"), std::string::npos);
    EXPECT_FALSE(zt::FileExists(watcher / "outbox"));
    EXPECT_EQ(zt::Get(board.port, "/api/top").json()["total"].Int(), 1);
}

TEST_F(BoardSubmit, WithTheBoardDownTheRunWaitsAndGoesAtTheNextStart) {
    const std::string down = Url(board.port);
    zt::StopBoard(board);
    const std::string err = PlayRankedRound({"--board", down});
    EXPECT_NE(err.find("zentaris: board: run "), std::string::npos) << err;
    EXPECT_NE(err.find(" kept for later: cannot reach " + down + "\n"), std::string::npos) << err;
    const std::vector<std::string> queued = FilesIn(seat / "outbox");
    ASSERT_EQ(queued.size(), 1u);
    const std::string replay = RankedReplay();
    EXPECT_TRUE(zt::ReadFile(seat / ("outbox/" + queued[0])) == replay);

    // Next start, the board back (on another port) and named in settings.ini this time.
    Restart();
    zt::WriteFile(seat / "settings.ini", "board = " + Url(board.port) + "\n");
    const std::string again = StartAgain({});
    EXPECT_NE(again.find("zentaris: board: run 1 accepted, rank 1\n"), std::string::npos) << again;
    EXPECT_TRUE(FilesIn(seat / "outbox").empty());
    ExpectOnBoard(replay);

    // --board wins over settings.ini; with the outbox empty nothing more is said.
    EXPECT_EQ(StartAgain({"--board", down}).find("board:"), std::string::npos);
}

TEST_F(BoardSubmit, WithoutABoardNothingIsQueued) {
    const std::string err = PlayRankedRound({});
    EXPECT_EQ(err.find("board:"), std::string::npos) << err;
    EXPECT_FALSE(zt::FileExists(seat / "outbox"));
    EXPECT_FALSE(RankedReplay().empty());
    EXPECT_EQ(zt::Get(board.port, "/api/top").json()["total"].Int(), 0);
}

} // namespace
