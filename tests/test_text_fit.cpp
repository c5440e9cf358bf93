// SPDX-License-Identifier: MIT
// Every text the player reads fits the box it is drawn in, in both languages, measured with
// the real fonts by the off-screen renderer: every screen's words with their fields at their
// widest, every story page, every lecture page and topic, every adviser line. English pages
// are wrapped as the screens wrap them and must come out in the lines their box holds.
#include "support/screen_rig.h"
#include "support/test_support.h"
#include "support/ui_texts.h"

#include "research/lecture_english.h"
#include "research/lecture_pages.h"
#include "setup/adviser_english.h"
#include "setup/adviser_lines.h"
#include "story/story_english.h"
#include "story/story_script.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The highest score an opponent posts, in its unit of 100 million, as a Japanese page prints
// it, and whole, as an English page does.
constexpr const char* WidestOpponent = "111";
constexpr uint64_t WidestOpponentPoints = 11100000000;

// A text with its printf fields stood in for: each %s (with or without a width) by the
// widest number as the language writes it, a Japanese story page's %d by the widest opponent.
std::string StandIn(const char* format, uint64_t widest) {
    std::string out;
    for (const char* p = format; *p; ++p) {
        if (*p != '%') {
            out += *p;
            continue;
        }
        const char* q = p + 1;
        while (*q >= '0' && *q <= '9') ++q;
        if (*q == 's')
            out += ShowNumber((int64_t)widest).text;
        else if (*q == 'd')
            out += WidestOpponent;
        else
            ADD_FAILURE() << "unexpected field in " << format;
        p = q;
    }
    return out;
}

class TextFit : public InProcess {
  protected:
    void TearDown() override {
        gLanguage = LanguageJapanese;
        InProcess::TearDown();
    }
    // Every line of a page inside the room; English wrapped as the screens wrap it.
    static void ExpectPageFits(const char* japanese[3], const char* english, const TextBox& box,
                               int lines, const std::string& what) {
        SCOPED_TRACE(what);
        gLanguage = LanguageJapanese;
        for (int i = 0; i < 3 && japanese[i]; ++i) {
            EXPECT_LT(i, lines);
            std::string line = StandIn(japanese[i], 0);
            EXPECT_LE(MeasureWords(*box.font, line.c_str()), box.room) << line;
        }
        gLanguage = LanguageEnglish;
        ASSERT_NE(english, nullptr);
        std::string text = StandIn(english, WidestOpponentPoints);
        WrappedLine wrapped[8];
        int n = WrapWords(*box.font, text.c_str(), box.room, wrapped, 8);
        EXPECT_LE(n, lines) << text;
        for (int i = 0; i < n; ++i) {
            std::string line(wrapped[i].start, (size_t)wrapped[i].length);
            EXPECT_LE(MeasureWords(*box.font, line.c_str()), box.room) << line;
        }
    }
};

TEST_F(TextFit, EveryScreensWordsInBothLanguages) {
    ZT_SKIP_WITHOUT_MEDIA();
    for (const BoxedWords& list : zt::AllScreenTexts())
        for (Language language : {LanguageJapanese, LanguageEnglish}) {
            gLanguage = language;
            for (int i = 0; i < list.count; ++i) {
                std::string text = StandIn(Say(list.rows[i]), list.box.widest);
                EXPECT_LE(MeasureWords(*list.box.font, text.c_str()), list.box.room)
                    << list.what << ": " << text;
            }
        }
}

TEST_F(TextFit, EveryStoryPage) {
    ZT_SKIP_WITHOUT_MEDIA();
    int pages = 0;
    for (const ScriptAct& act : storyActs)
        for (int i = 0; i < act.count; ++i) {
            const ScriptStep& row = act.rows[i];
            if (!row.words[0]) continue; // the end card's words are the screen's own
            const PageBox b = StoryPageBox(row);
            const char* japanese[3] = {row.words[0], row.words[1], row.words[2]};
            ExpectPageFits(japanese, EnglishFor(row), b.box, b.lines,
                           "story step " + std::to_string(row.step));
            ++pages;
        }
    EXPECT_GT(pages, 0);
}

TEST_F(TextFit, EveryLecturePageAndTopic) {
    ZT_SKIP_WITHOUT_MEDIA();
    for (int i = 0; i < lecturePageCount; ++i) {
        const LecturePage& page = lecturePages[i];
        const LectureBox b = LecturePageBox(page);
        const char* japanese[3] = {page.lines[0], page.lines[1], page.lines[2]};
        ExpectPageFits(japanese, EnglishLecture(page.number), b.box, b.lines,
                       "lecture page " + std::to_string(page.number));
    }
    for (int k = 0; k < LectureTopicCount; ++k)
        for (int locked = 0; locked < 2; ++locked) {
            const char* labels[2] = {locked ? lectureTopics[k].lockedLabel : lectureTopics[k].label,
                                     lectureTopicsEnglish[k][locked]};
            for (Language language : {LanguageJapanese, LanguageEnglish}) {
                gLanguage = language;
                if (!labels[language]) continue;
                EXPECT_LE(MeasureWords(*lectureTopicBox.font, labels[language]),
                          lectureTopicBox.room)
                    << labels[language];
            }
        }
}

TEST_F(TextFit, EveryAdviserLine) {
    ZT_SKIP_WITHOUT_MEDIA();
    for (int r = 0; r < AdviserRows; ++r)
        for (int i = 0; i < 3; ++i) {
            const char* lines[2] = {adviserLines[r][i], adviserLinesEnglish[r][i]};
            for (Language language : {LanguageJapanese, LanguageEnglish}) {
                gLanguage = language;
                if (lines[language]) {
                    EXPECT_LE(MeasureWords(*adviserBox.font, lines[language]), adviserBox.room)
                        << lines[language];
                }
            }
        }
}

} // namespace
