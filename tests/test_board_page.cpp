// SPDX-License-Identifier: MIT
// The board's web pages: the score written as the game counts it, everything escaped, and
// the top list loaded in headless Chromium with its table, its pages and its links.
#include "support/board_rig.h"
#include "support/browser.h"

#include "pages.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <vector>

namespace {

TEST(BoardPageText, ScoresReadInOkuAndManWithTheGamesAppendedZero) {
    const struct {
        int64_t stored;
        const char* okuMan;
        const char* digits;
    } cases[] = {
        {0, "0", "00"},
        {7, "70", "70"},
        {1000, "1万", "10000"},
        {12345, "12万3450", "123450"},
        {50000000, "5億", "500000000"},
        {271005029, "27億1005万290", "2710050290"},
        {1000000001, "100億10", "10000000010"},
        {4294967295, "429億4967万2950", "42949672950"}, // the largest total a round can hold
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ShownOkuMan(c.stored), c.okuMan) << c.stored;
        EXPECT_EQ(ShownDigits(c.stored), c.digits) << c.stored;
    }
}

TEST(BoardPageText, EverythingWrittenIntoThePageIsEscaped) {
    EXPECT_EQ(Html("<a href='x'>&\"</a>"), "&lt;a href=&#39;x&#39;&gt;&amp;&quot;&lt;/a&gt;");
    RunRow run;
    run.name = "<b>";
    run.submittedAt = "2026-12-15T09:40:00Z<script>";
    const std::string page = RunPageHtml(run, true) + WatchPageHtml(run, "/web/watch.js");
    EXPECT_EQ(page.find("<b>"), std::string::npos);
    EXPECT_EQ(page.find("<script>"), std::string::npos);
}

std::string LoadedPage(const std::string& url, const zt::TempDir& profile) {
    return zt::DumpDom(url, profile.path);
}

int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// A web build of the suite's own, the watch page's script alone: whether or not build/web/
// is made, the board serves one, so every run gets its watch link.
struct WatchScriptOnly {
    zt::TempDir dir;
    WatchScriptOnly() {
        zt::WriteFile(dir / "watch.0.js", "");
        zt::WriteFile(dir / "manifest.json",
                      R"({"files": {"watch.js": "watch.0.js"}, "pages": []})");
    }
};

class BoardPage : public zt::BoardTest {
  protected:
    std::vector<std::string> BoardOptions() const override { return {"--web", web.dir.path}; }
    WatchScriptOnly web;
};

TEST_F(BoardPage, TheTopListLoadsInABrowserAHundredAPageWithWorkingLinks) {
    if (access("/usr/bin/chromium", X_OK) != 0)
        GTEST_SKIP() << "chromium is not installed; scripts/setup installs it";
    const std::string replay = zt::RecordedReplay(11);
    ASSERT_FALSE(replay.empty());
    ASSERT_EQ(cluster->Sql(zt::MadeUpRuns(150), database), "");
    const zt::Reply posted = zt::PostReplay(board.port, replay);
    ASSERT_EQ(posted.status, 201) << posted.body;
    const std::string id = std::to_string(posted.json()["id"].Int());
    const std::string site = "http://127.0.0.1:" + std::to_string(board.port);
    zt::TempDir profile;

    const std::string first = LoadedPage(site + "/", profile);
    ASSERT_NE(first.find("<table"), std::string::npos) << first.substr(0, 2000);
    for (const char* heading :
         {"世界ランキング", "順位", "Rank", "名前", "Name", "スコア", "Score", "最大コンボ",
          "Max combo", "パラメータ", "日付", "リプレイ", "Replay"})
        EXPECT_NE(first.find(heading), std::string::npos) << heading;
    EXPECT_EQ(Count(first, "class=\"rank\""), 100);
    EXPECT_EQ(Count(first, "href=\"/runs/"), 200); // each run's page and its watch page
    EXPECT_EQ(Count(first, "/watch\""), 100);
    EXPECT_EQ(Count(first, "/replay\""), 100);
    EXPECT_NE(first.find("href=\"/?page=2\""), std::string::npos);
    EXPECT_EQ(first.find("rel=\"prev\""), std::string::npos);
    // The real run leads: its name links to its page, its score in 億/万 and in digits.
    const size_t lead = first.find("class=\"rank\">1<");
    ASSERT_NE(lead, std::string::npos);
    const std::string row = first.substr(lead, first.find("</tr>", lead) - lead);
    const long long shown = posted.json()["score"].Int();
    EXPECT_NE(row.find("href=\"/runs/" + id + "\">BAD<"), std::string::npos) << row;
    EXPECT_NE(row.find(ShownOkuMan(shown / 10)), std::string::npos) << row;
    EXPECT_NE(row.find(std::to_string(shown)), std::string::npos) << row;
    EXPECT_NE(row.find("href=\"/api/runs/" + id + "/replay\""), std::string::npos) << row;
    EXPECT_NE(row.find("href=\"/runs/" + id + "/watch\""), std::string::npos) << row;

    const std::string second = LoadedPage(site + "/?page=2", profile);
    EXPECT_EQ(Count(second, "class=\"rank\""), 51);
    EXPECT_NE(second.find("class=\"rank\">101<"), std::string::npos);
    EXPECT_NE(second.find("href=\"/?page=1\""), std::string::npos);
    EXPECT_EQ(second.find("rel=\"next\""), std::string::npos);

    const std::string runPage = LoadedPage(site + "/runs/" + id, profile);
    EXPECT_NE(runPage.find("BAD"), std::string::npos);
    EXPECT_NE(runPage.find(std::to_string(shown)), std::string::npos);
    EXPECT_NE(runPage.find("href=\"/runs/" + id + "/watch\""), std::string::npos);
    EXPECT_TRUE(zt::Get(board.port, "/api/runs/" + id + "/replay").body == replay);
    EXPECT_EQ(zt::Get(board.port, "/runs/999999").status, 404);
    EXPECT_EQ(zt::Get(board.port, "/?page=0").status, 400);

    // A picture to look at (the phone's is taken below).
    const std::string cmd =
        "chromium --headless --no-sandbox --disable-gpu --hide-scrollbars --user-data-dir='" +
        profile.path + "' --window-size=1100,1400 --screenshot=board-page-desktop.png '" + site +
        "/' >/dev/null 2>&1";
    EXPECT_EQ(system(cmd.c_str()), 0);
    EXPECT_GT(zt::ReadFile("board-page-desktop.png").size(), 10000u);
}

// A page laid out at phone widths. Headless Chromium lays a window out at least 500 px wide
// (a narrower one is only cropped), so the page goes into frames of the widths asked for,
// each noting how far its table would have to scroll sideways.
std::string InPhoneFrames(const std::string& page, const std::vector<int>& widths, int height) {
    std::string h = "<!DOCTYPE html><html><head><script>function measure(f) {"
                    "var w = f.contentDocument.querySelector('.wrap');"
                    "f.setAttribute('data-scroll', String(w.scrollWidth - w.clientWidth)); }"
                    "</script></head><body style=\"margin:0\">";
    for (int w : widths)
        h += "<iframe id=\"w" + std::to_string(w) + "\" width=\"" + std::to_string(w) +
             "\" height=\"" + std::to_string(height) +
             "\" style=\"border:0; display:block\" onload=\"measure(this)\" srcdoc=\"" +
             Html(page) + "\"></iframe>";
    return h + "</body></html>";
}

TEST_F(BoardPage, OnAPhoneEveryColumnOfTheTopListShowsWhole) {
    if (access("/usr/bin/chromium", X_OK) != 0)
        GTEST_SKIP() << "chromium is not installed; scripts/setup installs it";
    // The widest figures a run can have, at the top.
    ASSERT_EQ(cluster->Sql(zt::MadeUpRuns(20), database), "");
    ASSERT_EQ(cluster->Sql("UPDATE runs SET score = 4294967295, max_combo = 99999, "
                           "max_frame_average = 999 WHERE id = 1",
                           database),
              "");
    const std::string page = zt::Get(board.port, "/").body;
    zt::TempDir profile;
    const std::vector<int> widths = {390, 360};
    zt::WriteFile(profile / "frames.html", InPhoneFrames(page, widths, 3000)); // no scroll bar
    const std::string dom = LoadedPage("file://" + profile / "frames.html", profile);
    for (int w : widths) {
        const size_t at = dom.find("id=\"w" + std::to_string(w) + "\"");
        ASSERT_NE(at, std::string::npos) << dom.substr(0, 500);
        const size_t scroll = dom.find("data-scroll=\"", at);
        ASSERT_NE(scroll, std::string::npos) << w << " px: not measured";
        EXPECT_EQ(dom.substr(scroll + 13, 2), "0\"") << w << " px: the table scrolls sideways";
    }
    // The picture to look at, as a 390 px phone shows it.
    zt::WriteFile(profile / "phone.html", InPhoneFrames(page, {390}, 844));
    const std::string cmd =
        "chromium --headless --no-sandbox --disable-gpu --hide-scrollbars --user-data-dir='" +
        profile.path + "' --window-size=390,844 --screenshot=board-page-phone.png 'file://" +
        profile / "phone.html" + "' >/dev/null 2>&1";
    EXPECT_EQ(system(cmd.c_str()), 0);
    EXPECT_GT(zt::ReadFile("board-page-phone.png").size(), 10000u);
}

} // namespace
