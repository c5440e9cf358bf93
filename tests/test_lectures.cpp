// SPDX-License-Identifier: MIT
// Research lectures: unlocking, the topic menu, page turning and the page table.
#include "support/screen_rig.h"
#include "support/test_support.h"

#include "app/main_loop.h"
#include "base/assets.h"
#include "base/session_state.h"
#include "platform/platform.h"
#include "platform/platform_control.h"
#include "records/records.h"
#include "research/lecture_pages.h"
#include "research/research_state.h"
#include "round/round_state.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Width by the fixed-pitch rule: 9 px for ASCII and half-width kana, 18 px for the rest.
int NominalWidth(const std::string& utf8) {
    int w = 0;
    for (size_t i = 0; i < utf8.size();) {
        unsigned char c = (unsigned char)utf8[i];
        int len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        unsigned cp = len == 1   ? c
                      : len == 3 ? (c & 15u) << 12 | ((unsigned char)utf8[i + 1] & 63u) << 6 |
                                       ((unsigned char)utf8[i + 2] & 63u)
                                 : 0;
        w += c < 0x80 || (cp >= 0xFF61 && cp <= 0xFF9F) ? 9 : 18;
        i += len;
    }
    return w;
}

bool Contains(const std::vector<std::string>& lines, const std::string& part) {
    for (const std::string& l : lines)
        if (l.find(part) != std::string::npos) return true;
    return false;
}

std::vector<std::string> Split(const std::string& s) {
    std::istringstream in(s);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// The pages as the lectures are meant to be: who speaks, the two expressions, the lines.
struct PageSpec {
    int page;
    LectureSpeaker speaker;
    const int* professor;
    const int* assistant;
    int lines;
};

std::vector<PageSpec> ExpectedPages() {
    const LectureSpeaker P = Professor, A = Assistant;
    const int* none = nullptr;
    std::vector<PageSpec> v = {
        {1, P, &imgMA13up, none, 3},        {2, P, &imgMA13up, none, 3},
        {3, P, &imgMA13up, none, 3},        {4, A, none, &imgWA13up, 3},
        {5, P, &imgMA13up, none, 3},        {6, A, none, &imgWA12up, 3},
        {7, P, &imgMA63up, &imgWA51up, 3},  {11, P, &imgMA13up, none, 3},
        {12, P, &imgMA13up, none, 3},       {13, A, none, &imgWA12up, 3},
        {14, P, &imgMA13up, none, 3},       {15, A, none, &imgWA13up, 3},
        {16, P, &imgMA52up, none, 3},       {17, P, &imgMA11up, none, 3},
        {18, A, none, &imgWA13up, 2},       {19, P, &imgMA11up, none, 3},
        {21, P, &imgMA13up, none, 3},       {22, A, none, &imgWA13up, 3},
        {23, P, &imgMA13up, none, 3},       {24, A, none, &imgWA12up, 3},
        {25, P, &imgMA32up, &imgWA32up, 3}, {31, P, &imgMA13up, none, 3},
        {32, A, none, &imgWA13up, 3},       {33, P, &imgMA32up, none, 3},
        {34, A, none, &imgWA32up, 3},       {35, P, &imgMA32up, &imgWA32up, 3},
        {41, P, &imgMA13up, none, 3},       {42, P, &imgMA13up, none, 3},
        {43, A, none, &imgWA13up, 3},       {44, P, &imgMA13up, none, 3},
        {45, A, none, &imgWA32up, 3},       {46, P, &imgMA32up, &imgWA32up, 3},
        {47, P, &imgMA32up, &imgWA32up, 3}, {48, P, &imgMA32up, &imgWA32up, 3},
        {49, A, &imgMA52up, &imgWA12up, 3}, {50, P, &imgMA32up, &imgWA32up, 3},
        {55, P, &imgMA13up, none, 3},       {56, P, &imgMA13up, none, 3},
        {57, P, &imgMA13up, none, 3},       {58, A, none, &imgWA13up, 3},
        {59, P, &imgMA13up, none, 3},       {60, A, none, &imgWA32up, 3},
        {61, P, &imgMA32up, &imgWA32up, 2}, {65, P, &imgMA13up, none, 2},
        {66, A, none, &imgWA12up, 1},       {67, P, &imgMA13up, &imgWA12up, 3},
        {68, A, none, &imgWA13up, 2},       {69, P, &imgMA13up, none, 3},
    };
    return v;
}

// "?" six times; spelt so that no "??(" trigraph appears.
const char* const Locked100 = "?????\?(100億)";
const char* const Locked130 = "?????\?(130億)";
const char* const Formula = "55 295 22 240 200 50 素点x敵ＬＶx(comb数 + F.A.x150x流動性) +α";

class LectureInProcess : public InProcess {
  protected:
    void Pass(int bits) {
        gSession.screenState = ScreenResearch;
        PlatformSetKeys(bits, false);
        RunScreen(ScreenResearch);
    }
};

} // namespace

TEST(ResearchScreen, BestScoreUnlocksTheLastTwoTopics) {
    struct Case {
        const char* what;
        long long best; // -1: no score file
        bool tamper;
        int lastBox;
        const char* label5;
        const char* label6;
    } cases[] = {
        {"default ranking", -1, false, 188, Locked100, Locked130},
        {"just below", 999999999, false, 188, Locked100, Locked130},
        {"first threshold", 1000000000, false, 223, "100億以上の研究", Locked130},
        {"just below the second", 1299999999, false, 223, "100億以上の研究", Locked130},
        {"second threshold", 1300000000, false, 258, "100億以上の研究", "全国の猛者"},
        {"tampered", 1300000000, true, 188, Locked100, Locked130},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameRun run;
        if (c.best >= 0) {
            // Made by the game itself, as leaving the ranking would.
            char here[4096];
            ASSERT_NE(getcwd(here, sizeof here), nullptr);
            ASSERT_EQ(chdir(run.dir.path.c_str()), 0);
            for (int k = 0; k < 10; ++k) {
                gRecords.ranking[k].score = (uint32_t)(c.best - k);
                gRecords.ranking[k].paramCode = 33333;
                for (int& ch : gRecords.ranking[k].name) ch = 'A';
            }
            WriteScoreFile();
            ASSERT_EQ(chdir(here), 0);
            if (c.tamper) {
                std::vector<std::string> n = Split(zt::ReadFile(run.dir / "score.zts"));
                ASSERT_EQ(n.size(), 83u);
                n[4] = std::to_string(std::stoll(n[4]) + 1); // rank 1's score, low part
                std::string text;
                for (const std::string& w : n) text += w + " ";
                zt::WriteFile(run.dir / "score.zts", text);
            }
        }
        // Title: down, down, right into the lectures at pass 12; then down held.
        run.Go("0 D\n6 D\n12 R\n13-70 D\n", 71, {70}, {70});
        zt::Json d = run.Dump(70);
        EXPECT_EQ(d["screenState"].Int(), ScreenResearch);
        EXPECT_EQ(d["screenPage"].Int(), c.lastBox);
        std::vector<std::string> t = run.Texts(70);
        EXPECT_TRUE(Contains(t, std::string(" 225 24 230 230 230 ") + c.label5));
        EXPECT_TRUE(Contains(t, std::string(" 260 24 230 230 230 ") + c.label6));
        // Moving on the topic menu is silent.
        EXPECT_EQ(run.Events("sound"), std::vector<std::string>{"12 sound media/decide9.wav"});
    }
}

TEST(ResearchScreen, AnyKeyTurnsPagesAndTheLastPageLeadsBackToTheMenu) {
    GameRun run;
    // Up on the first topic does nothing; right opens the basics; left then held throughout.
    struct Expect {
        unsigned pass;
        int state, lecturePage, wait, screenPage;
    } cases[] = {
        {23, ScreenResearch, 0, 0, 48}, {24, ScreenResearch, 1, 6, 48},
        {29, ScreenResearch, 1, 1, 48}, {30, ScreenResearch, 2, 7, 48},
        {36, ScreenResearch, 2, 1, 48}, {37, ScreenResearch, 3, 7, 48},
        {71, ScreenResearch, 7, 1, 48}, {72, ScreenResearch, 0, 10, 48},
        {81, ScreenResearch, 0, 1, 48}, {82, ScreenTitle, 0, 10, 0},
    };
    std::vector<unsigned> passes;
    for (const Expect& e : cases) passes.push_back(e.pass);
    run.Go("0 D\n6 D\n12 R\n22-23 U\n24 R\n25-82 L\n", 83, passes, {24});
    for (const Expect& e : cases) {
        zt::Json d = run.Dump(e.pass);
        EXPECT_EQ(d["screenState"].Int(), e.state) << "pass " << e.pass;
        EXPECT_EQ(d["lecturePage"].Int(), e.lecturePage) << "pass " << e.pass;
        EXPECT_EQ(d["inputWait"].Int(), e.wait) << "pass " << e.pass;
        EXPECT_EQ(d["screenPage"].Int(), e.screenPage) << "pass " << e.pass;
    }
    EXPECT_EQ(run.Dump(82)["menuCursorY"].Int(), 320); // the title shows the entry chosen before
    std::vector<std::string> want = {"12 sound media/decide9.wav", "24 sound media/cursor31.wav"};
    for (int pass = 30; pass <= 65; pass += 7)
        want.push_back(std::to_string(pass) + " sound media/cursor31.wav");
    want.push_back("72 sound media/se-013.mp3");
    want.push_back("82 sound media/buuu.wav");
    EXPECT_EQ(run.Events("sound"), want);
    // The page opened shows in the pass that opens it.
    EXPECT_TRUE(Contains(run.Texts(24),
                         std::string("60 350 18 100 100 100 ") + FindLecturePage(1)->lines[0]));
}

TEST_F(LectureInProcess, EveryTopicOpensAtItsFirstPageAndReadsThroughToTheMenu) {
    gRecords.ranking[0].score = 1300000000u;
    for (int k = 0; k < LectureTopicCount; ++k) {
        SCOPED_TRACE(k);
        gSession.screenPage = 48 + 35 * k;
        gResearch.lecturePage = 0;
        gSession.inputWait = 0;
        Pass(PadRight);
        std::vector<int> seen;
        for (int guard = 0; gResearch.lecturePage != 0 && guard < 20; ++guard) {
            seen.push_back(gResearch.lecturePage);
            gSession.inputWait = 1;
            Pass(PadDown);
        }
        // Every page the game's table holds for the topic, in order.
        std::vector<int> want;
        for (int i = 0; i < lecturePageCount; ++i) {
            int n = lecturePages[i].number;
            if (n >= lectureTopics[k].firstPage && n <= lectureTopics[k].lastPage)
                want.push_back(n);
        }
        ASSERT_FALSE(want.empty());
        EXPECT_EQ(want.front(), lectureTopics[k].firstPage);
        EXPECT_EQ(want.back(), lectureTopics[k].lastPage);
        EXPECT_EQ(seen, want);
        EXPECT_EQ(gSession.screenPage, 48 + 35 * k); // back on the same topic
        EXPECT_EQ(gSession.inputWait, 10);
    }
    gRecords.ranking[0].score = 0;
}

TEST_F(LectureInProcess, PageTableMatchesAndEveryLineFitsOnScreen) {
    ASSERT_NE(font18, -1);
    std::vector<PageSpec> spec = ExpectedPages();
    EXPECT_EQ(lecturePageCount, (int)spec.size());
    for (const PageSpec& s : spec) {
        SCOPED_TRACE(s.page);
        const LecturePage* p = FindLecturePage(s.page);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->speaker, s.speaker);
        EXPECT_EQ(p->professor ? &imgMAUp[p->professor] : nullptr, s.professor);
        EXPECT_EQ(p->assistant ? &imgWAUp[p->assistant] : nullptr, s.assistant);

        // Drawn by the screen itself: the lines where they belong, the formula on 13 to 19.
        gResearch.lecturePage = s.page;
        gSession.inputWait = 5;
        Texts();
        Pass(0);
        int x = s.speaker == Assistant ? 100 : s.page == 50 ? 70 : 60;
        std::vector<std::string> lines;
        for (const std::string& t : Texts())
            if (t.find(" 18 100 100 100 ") != std::string::npos) lines.push_back(t);
        ASSERT_EQ((int)lines.size(), s.lines);
        for (int i = 0; i < s.lines; ++i) {
            std::string head =
                std::to_string(x) + " " + std::to_string(350 + 25 * i) + " 18 100 100 100 ";
            EXPECT_EQ(lines[i], head + p->lines[i]);
            int w = MeasureTextWithFont(font18, "%s", p->lines[i]);
            EXPECT_GT(w, 0);
            EXPECT_LE(x + w, ScreenWidth) << p->lines[i];
            EXPECT_LE(x + NominalWidth(p->lines[i]), ScreenWidth) << p->lines[i];
        }
        if (s.lines < 3) {
            EXPECT_EQ(p->lines[s.lines], nullptr);
        }
        bool formula = s.page >= 13 && s.page <= 19;
        Pass(0);
        EXPECT_EQ(Contains(Texts(), Formula), formula);
    }
    gResearch.lecturePage = 0;
}

TEST_F(LectureInProcess, MenuTextsFitTheScreen) {
    gResearch.lecturePage = 0;
    gSession.screenPage = 48;
    gSession.inputWait = 5;
    Texts();
    for (uint32_t best : {0u, 1300000000u}) {
        gRecords.ranking[0].score = best;
        Pass(0);
        std::vector<std::string> t = Texts();
        EXPECT_TRUE(Contains(t, "140 350 18 100 100 100 ↑↓で選択し、→を押して決定してね。"));
        for (const std::string& l : t) {
            std::istringstream in(l);
            int x, y, size, r, g, b;
            in >> x >> y >> size >> r >> g >> b;
            std::string text;
            std::getline(in, text);
            int w = MeasureTextWithFont(size == 24 ? font24 : font18, "%s", text.substr(1).c_str());
            EXPECT_GT(w, 0) << l;
            EXPECT_GE(x, 0) << l;
            EXPECT_LE(x + w, ScreenWidth) << l;
        }
    }
    gRecords.ranking[0].score = 0;
}
