// SPDX-License-Identifier: MIT
// Watching a ranked run on the board, in headless Chromium: /runs/ID/watch plays the stored
// replay as the native runner plays it, frame for frame; a run of a simulation version the
// page does not know is refused with the reason before it starts; with JavaScript off the
// ranking still lists every run and the watch page says why nothing plays.
#include "support/board_rig.h"
#include "support/browser.h"
#include "support/canvas_compare.h"
#include "support/replay_maker.h"

#include "pages.h"

#include <gtest/gtest.h>

namespace {

class BoardWatch : public zt::BoardTest {
  protected:
    // A score-attack round of its own on the board; its id.
    std::string Submit(const std::string& replay) {
        const zt::Reply posted = zt::PostReplay(board.port, replay);
        EXPECT_EQ(posted.status, 201) << posted.body;
        return posted.status == 201 ? std::to_string(posted.json()["id"].Int()) : "";
    }
    std::string Site() const { return "http://127.0.0.1:" + std::to_string(board.port); }
};

TEST_F(BoardWatch, TheWatchPagePlaysTheStoredRunAsTheRunnerDoes) {
    ZT_SKIP_WITHOUT_WEB();
    ZT_SKIP_WITHOUT_MEDIA();
    zt::TempDir dir;
    zt::StartMedia(1, "", PlatformBackend::Null);
    const int levels[5] = {4, 2, 2, 4, 5};
    const Replay replay = zt::MakeReplay(3, levels, 0, zt::ChaseNearest, "ZEN");
    const std::string bytes = zt::ReplayBytes(replay);
    const std::string id = Submit(bytes);
    ASSERT_FALSE(id.empty());
    zt::WriteFile(dir / "round.ztr", bytes);
    // The round, its last pass, the end screen and the tally's total (at the normal speed a
    // turn is two ticks: the tally's 5 s are 150 turns).
    const int end = replay.results.passes - 1;
    const std::vector<int> turns = {0, 59, 700, end, end + 1, end + 150};
    ASSERT_EQ(zt::RunnerFrames(dir, dir / "round.ztr", turns), 0);

    zt::Browser browser;
    ASSERT_TRUE(browser.Ready());
    ASSERT_TRUE(browser.Open(Site() + "/runs/" + id + "/watch?test"));
    // The run as the ranking shows it, and the way back.
    const int64_t score = replay.results.finalScore;
    const std::string heading = browser.Evaluate("document.querySelector('h1').textContent");
    EXPECT_EQ(heading.rfind("ZEN", 0), 0u) << heading;
    EXPECT_NE(heading.find(ShownOkuMan(score)), std::string::npos) << heading;
    EXPECT_NE(heading.find(ShownDigits(score)), std::string::npos) << heading;
    EXPECT_NE(heading.find("World rank 1"), std::string::npos) << heading;
    EXPECT_EQ(browser.Evaluate("[...document.querySelectorAll('header a')].map(a => a.href)"),
              nlohmann::json::array({Site() + "/", Site() + "/runs/" + id}));

    browser.Evaluate("zentaris.start()");
    for (int t : turns) {
        const zt::Comparison c = zt::PageAgainstRunner(browser, dir, t);
        EXPECT_EQ(c.outside, 0) << "turn " << t;
        EXPECT_LE(c.worstInside, zt::TextTolerance)
            << "turn " << t << ", " << c.inside << " pixels";
    }
    browser.Screenshot("board-watch-page.png");
    // Everything the page loaded came from the build's files and the run's stored replay
    // (the browser's own ask for a favicon aside).
    const nlohmann::json manifest =
        nlohmann::json::parse(zt::ReadFile(ZENTARIS_WEB_DIR "/manifest.json"));
    EXPECT_EQ(browser.Evaluate("document.querySelector('script[type=module]').src"),
              Site() + "/web/" + manifest["files"]["watch.js"].get<std::string>());
    for (const auto& url :
         browser.Evaluate("performance.getEntriesByType('resource').map(e => e.name)")) {
        const std::string u = url.get<std::string>();
        if (u == Site() + "/favicon.ico") continue;
        EXPECT_TRUE(u.rfind(Site() + "/web/", 0) == 0 ||
                    u == Site() + "/api/runs/" + id + "/replay")
            << u;
    }
    // After the tally a direction ends the watch, as in the game: watch again, or go back.
    EXPECT_TRUE(browser.Evaluate("document.getElementById('again').hidden").get<bool>());
    browser.Evaluate("zentaris.keys(['ArrowDown']); zentaris.step(3)");
    EXPECT_TRUE(browser.Evaluate("zentaris.finished()").get<bool>());
    EXPECT_EQ(browser.Evaluate("zentaris.exitCode()").get<int>(), 0);
    EXPECT_FALSE(browser.Evaluate("document.getElementById('again').hidden").get<bool>());
    EXPECT_EQ(browser.Evaluate("(b => b.hidden ? '' : b.href)(document.getElementById('back'))"),
              Site() + "/");
}

TEST_F(BoardWatch, ARunOfASimulationVersionThePageDoesNotKnowIsRefusedBeforeItStarts) {
    ZT_SKIP_WITHOUT_WEB();
    zt::StartMedia(1, "", PlatformBackend::Null);
    const int levels[5] = {3, 3, 3, 3, 3};
    // A newer game's run, as a board of that game would have stored it.
    const std::string newer =
        zt::Patched(zt::ReplayBytes(zt::MakeReplay(5, levels, 0, zt::ChaseNearest)), 6,
                    std::string{char(SimulationVersion + 1), 0});
    std::string hex;
    for (unsigned char c : newer)
        hex += "0123456789abcdef"[c >> 4], hex += "0123456789abcdef"[c & 15];
    const std::string id = cluster->Sql(
        "INSERT INTO runs (name, score, round_score, max_combo, max_frame_average, eaten, passes, "
        "end_reason, param_code, simulation_version, replay, sha256, submitted_by, play_id) "
        "VALUES ('NEW', 5, 5, 1, 1, 1, 100, 0, 33333, " +
            std::to_string(SimulationVersion + 1) + ", decode('" + hex +
            "', 'hex'), sha256(decode('" + hex +
            "', 'hex')), '127.0.0.1', sha256('play')) RETURNING id",
        database);
    ASSERT_EQ(id.find_first_not_of("0123456789"), std::string::npos) << id;

    zt::Browser browser;
    ASSERT_TRUE(browser.Ready());
    ASSERT_TRUE(browser.Open(Site() + "/runs/" + id + "/watch"));
    const std::string shown = browser.Evaluate("document.getElementById('cover').textContent");
    EXPECT_NE(shown.find("cannot be played"), std::string::npos) << shown;
    EXPECT_NE(shown.find("simulation version " + std::to_string(SimulationVersion + 1)),
              std::string::npos)
        << shown;
    EXPECT_EQ(browser.Evaluate("zentaris.turns()").get<int>(), 0) << "not one frame played";
    EXPECT_TRUE(browser.Evaluate("document.getElementById('again').hidden").get<bool>());
    EXPECT_FALSE(browser.Evaluate("document.getElementById('back').hidden").get<bool>());
    // A click (which would start a watch) starts nothing.
    browser.Evaluate("document.getElementById('cover').click()");
    EXPECT_EQ(browser.Evaluate("zentaris.turns()").get<int>(), 0);
}

int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

TEST_F(BoardWatch, WithJavaScriptOffTheRankingListsAndTheWatchPageSaysWhy) {
    ZT_SKIP_WITHOUT_WEB();
    zt::StartMedia(1, "", PlatformBackend::Null);
    const int levels[5] = {2, 4, 3, 4, 4};
    const std::string id = Submit(zt::ReplayBytes(zt::MakeReplay(6, levels, 0, zt::ChaseNearest)));
    ASSERT_FALSE(id.empty());
    ASSERT_EQ(cluster->Sql(zt::MadeUpRuns(30), database), "");
    zt::Browser browser;
    ASSERT_TRUE(browser.Ready());

    const std::string top = browser.WithoutScripts(Site() + "/");
    EXPECT_EQ(Count(top, "class=\"rank\""), 31) << top.substr(0, 2000);
    EXPECT_EQ(Count(top, "/watch\""), 31);
    EXPECT_NE(top.find("href=\"/runs/" + id + "/watch\""), std::string::npos);

    // Off, the page keeps its message and links; on, the page's script replaces them.
    const std::string off = browser.WithoutScripts(Site() + "/runs/" + id + "/watch");
    const size_t cover = off.find("id=\"cover\"");
    ASSERT_NE(cover, std::string::npos) << off;
    const std::string message = off.substr(cover, off.find("</div>", cover) - cover);
    EXPECT_NE(message.find("JavaScript"), std::string::npos) << message;
    for (const std::string& link : std::vector<std::string>{
             "href=\"/\"", "href=\"/runs/" + id + "\"", "href=\"/api/runs/" + id + "/replay\""})
        EXPECT_NE(message.find(link), std::string::npos) << link << " in " << message;
    browser.Screenshot("board-watch-noscript.png"); // to look at
    zt::TempDir profile;
    const std::string on = zt::DumpDom(Site() + "/runs/" + id + "/watch", profile.path);
    EXPECT_NE(on.find("id=\"cover\""), std::string::npos) << on;
    EXPECT_EQ(on.find("Watching a run plays it"), std::string::npos) << on;
}

} // namespace
