// SPDX-License-Identifier: MIT
// The whole game in the page, ranked on a throwaway board: a score-attack round played in the
// page with keyboard events goes to /api/runs of the board that served the page once its
// name is typed, and its replay, downloaded from the page, verifies natively with the
// results the page showed; with the board down the run is kept and goes at the next visit.
// Beside the board's own /play, a static server serves the page and hands /api/runs on to
// the board, as a reverse proxy in front of both would: so the board can stop and come back
// under a page that stays.
#include "support/board_rig.h"
#include "support/play_page.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

class BoardPlayPage : public zt::BoardTest {
  protected:
    void SetUp() override {
        setenv("TZ", "UTC", 1);
        BoardTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        if (!zt::WebBuilt() || !zt::HaveChromium())
            GTEST_SKIP() << "needs the web build in " ZENTARIS_WEB_DIR " and chromium";
        server.ForwardRunsTo(board.port);
    }

    zt::StaticServer server{{{"/", ZENTARIS_WEB_DIR}}};
    zt::Browser browser;
    zt::PlayPage page{browser};
    nlohmann::json shown; // the page's state once the tally is complete

    // From `url` (a page with ?test&seed=11): a fresh visit over a score file that could not
    // be read (an empty ranking), the ranked round played to its name and the ranking left,
    // and what the page had to send sent.
    void PlayRankedRound(const std::string& url) {
        ASSERT_TRUE(page.Open(url)) << page.Error();
        browser.Evaluate("zentaris.forget()");
        page.Keep("score.zts", "1 2 3 edited");
        ASSERT_TRUE(page.Open(url)) << page.Error();
        page.Start();
        const nlohmann::json events = zt::KeyboardEvents(zt::RankedRoundKeys);
        ASSERT_EQ(page.Play(events, 4299), 4299);
        shown = page.Dump();
        ASSERT_EQ(page.Play(events, 4390), 4390);
        page.AwaitSent();
    }

    // The replay file the page keeps for the first ranking entry.
    std::string RankedReplayName() {
        const std::string ranked = page.Stored()["replays/ranked.txt"]; // "SCORE FILE\n"
        const size_t space = ranked.find(' ');
        return ranked.substr(space + 1, ranked.find('\n') - space - 1);
    }

    std::vector<std::string> Outbox() {
        std::vector<std::string> names;
        for (const auto& [path, bytes] : page.Stored())
            if (path.rfind("outbox/", 0) == 0) names.push_back(path);
        return names;
    }

    // The board holds the run as its only one, under the name typed, with the page's total.
    void ExpectOnBoard() {
        const zt::Json top = zt::Get(board.port, "/api/top").json();
        ASSERT_EQ(top["total"].Int(), 1);
        EXPECT_EQ(top["runs"][0]["name"].text, "BAD");
        EXPECT_EQ(top["runs"][0]["rank"].Int(), 1);
        EXPECT_EQ(top["runs"][0]["score"].Int(), shown["finalScore"].get<long long>() * 10);
    }
};

TEST_F(BoardPlayPage, ARankedRunInThePageIsRankedAndItsReplayVerifies) {
    PlayRankedRound(server.Url("/play.html?test&seed=11"));
    if (HasFatalFailure()) return;
    EXPECT_NE(page.Corner().find("Board: run 1 accepted, rank 1"), std::string::npos)
        << page.Corner();
    EXPECT_TRUE(Outbox().empty());
    ExpectOnBoard();

    // The replay, downloaded as a player would, is the board's copy and verifies natively
    // with the results the page showed at its tally.
    zt::TempDir downloads;
    browser.AllowDownloads(downloads.path);
    const std::string name = RankedReplayName();
    ASSERT_TRUE(browser.Evaluate("zentaris.download('replays/" + name + "')").get<bool>());
    for (int i = 0; i < 100 && !zt::FileExists(downloads / name); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const std::string replay = zt::ReadFile(downloads / name);
    ASSERT_FALSE(replay.empty()) << name;
    EXPECT_TRUE(zt::Get(board.port, "/api/runs/1/replay").body == replay);
    ASSERT_EQ(zt::RunProgram(ZENTARIS_VERIFY, {downloads / name}, "", downloads / "verified"), 0);
    const zt::Json verified = zt::ReadJson(downloads / "verified");
    EXPECT_EQ(verified["finalScore"].Int(), shown["finalScore"].get<long long>());
    EXPECT_EQ(verified["score"].Int(), shown["score"].get<long long>());
    EXPECT_EQ(verified["maxCombo"].Int(), shown["maxCombo"].get<long long>());
    EXPECT_EQ(verified["endReason"].Int(), shown["roundEndReason"].get<long long>());
    EXPECT_EQ(verified["name"].text, "BAD");
}

TEST_F(BoardPlayPage, WithTheBoardDownTheRunWaitsForTheNextVisit) {
    zt::StopBoard(board);
    PlayRankedRound(server.Url("/play.html?test&seed=11"));
    if (HasFatalFailure()) return;
    EXPECT_NE(page.Corner().find("kept for later: the board answered 502"), std::string::npos)
        << page.Corner();
    const std::vector<std::string> queued = Outbox();
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_TRUE(page.Stored()[queued[0]] == page.Stored()["replays/" + RankedReplayName()]);

    // The next visit, the board back: the run goes as the game starts.
    Restart();
    server.ForwardRunsTo(board.port);
    ASSERT_TRUE(page.Open(server.Url("/play.html?test&seed=11"))) << page.Error();
    page.Start();
    page.Play(nlohmann::json::array(), 1); // the board is named after the start-up
    page.AwaitSent();
    EXPECT_NE(page.Corner().find("Board: run 1 accepted, rank 1"), std::string::npos)
        << page.Corner();
    EXPECT_TRUE(Outbox().empty());
    ExpectOnBoard();
}

// The board's own GET /play: the page, its files and /api/runs from one origin.
class BoardServedPage : public BoardPlayPage {
  protected:
    void SetUp() override {
        BoardPlayPage::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        if (zt::Get(board.port, "/play").status != 200)
            GTEST_SKIP() << "this board does not serve the web build's /play";
    }
    std::string Origin() const { return "http://127.0.0.1:" + std::to_string(board.port); }
};

TEST_F(BoardServedPage, ItsRunsAreRanked) {
    PlayRankedRound(Origin() + "/play?test&seed=11");
    if (HasFatalFailure()) return;
    EXPECT_NE(page.Corner().find("Board: run 1 accepted, rank 1"), std::string::npos)
        << page.Corner();
    ExpectOnBoard();
}

} // namespace
