// SPDX-License-Identifier: MIT
// The English tables against the Japanese ones: the same rows in the same order, the score
// pages keep their one field, and the adviser's reference figures and the lectures' unlock
// thresholds say what the Japanese says. Every screen's own words hold both languages with
// the same fields, and no English text is left with Japanese in it.
#include "support/ui_texts.h"

#include "research/lecture_english.h"
#include "research/lecture_pages.h"
#include "setup/adviser_english.h"
#include "story/story_english.h"
#include "story/story_script.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// Every number written in digits (with its decimals), in order.
std::vector<std::string> Figures(const char* text) {
    std::vector<std::string> found;
    for (const char* p = text; *p;) {
        if (!std::isdigit((unsigned char)*p)) {
            ++p;
            continue;
        }
        const char* start = p;
        while (std::isdigit((unsigned char)*p) || (*p == '.' && std::isdigit((unsigned char)p[1])))
            ++p;
        found.emplace_back(start, p);
    }
    return found;
}

// The printf fields of a text, as their conversions: "%5s" and "%s" are both "s".
std::string Conversions(const char* text) {
    std::string out;
    for (const char* p = text; *p; ++p) {
        if (*p != '%') continue;
        ++p;
        while (*p >= '0' && *p <= '9') ++p;
        if (!*p) break;
        out += *p;
    }
    return out;
}

// Kana or kanji: a word left untranslated. The CJK brackets and symbols the English keeps
// (【】, ≪≫, ◆) lie outside these blocks.
bool HasJapanese(const char* text) {
    for (const unsigned char* p = (const unsigned char*)text; *p; ++p) {
        if (*p != 0xE3 && (*p < 0xE4 || *p > 0xE9)) continue;
        unsigned cp = (p[0] & 0x0Fu) << 12 | (p[1] & 0x3Fu) << 6 | (p[2] & 0x3Fu);
        if ((cp >= 0x3040 && cp <= 0x30FF) || (cp >= 0x4E00 && cp <= 0x9FFF)) return true;
    }
    return false;
}

TEST(EnglishTables, EveryScreenTextHasBothLanguagesWithTheSameFields) {
    for (const BoxedWords& list : zt::AllScreenTexts())
        for (int i = 0; i < list.count; ++i) {
            SCOPED_TRACE(std::string(list.what) + " " + std::to_string(i));
            const Words& w = list.rows[i];
            ASSERT_NE(w.ja, nullptr);
            ASSERT_NE(w.en, nullptr);
            EXPECT_GT(std::strlen(w.ja), 0u);
            EXPECT_GT(std::strlen(w.en), 0u);
            // The same arguments are given in either language: numbers, written by the
            // language's own ShowNumber, as strings.
            EXPECT_EQ(Conversions(w.en), Conversions(w.ja));
            EXPECT_EQ(Conversions(w.en).find_first_not_of('s'), std::string::npos) << w.en;
            if (!Conversions(w.en).empty()) {
                EXPECT_GT(list.box.widest, 0u) << "the fit test needs the widest value";
            }
            // Each language's own name, and the row that switches it, are the Japanese words
            // the English panel shows.
            if (std::string(list.what) != "language names" &&
                std::string(list.what) != "language row") {
                EXPECT_FALSE(HasJapanese(w.en)) << w.en;
            }
        }
}

TEST(EnglishTables, NoEnglishPageIsLeftInJapanese) {
    for (const EnglishAct& act : storyEnglishActs)
        for (int i = 0; i < act.count; ++i) EXPECT_FALSE(HasJapanese(act.pages[i].text)) << i;
    for (int i = 0; i < lecturePagesEnglishCount; ++i)
        EXPECT_FALSE(HasJapanese(lecturePagesEnglish[i].text)) << i;
    for (int k = 0; k < LectureTopicCount; ++k)
        for (const char* label : lectureTopicsEnglish[k])
            if (label) {
                EXPECT_FALSE(HasJapanese(label)) << label;
            }
    for (int r = 0; r < AdviserRows; ++r)
        for (const char* line : adviserLinesEnglish[r])
            if (line) {
                EXPECT_FALSE(HasJapanese(line)) << line;
            }
    EXPECT_FALSE(HasJapanese(lectureMenuPromptEnglish));
    EXPECT_FALSE(HasJapanese(lectureFormulaEnglish));
}

TEST(EnglishTables, EveryStoryRowWithWordsHasItsPageInOrder) {
    for (int a = 0; a < 4; ++a) {
        SCOPED_TRACE(a);
        std::vector<std::pair<int, unsigned>> japanese, english;
        for (int i = 0; i < storyActs[a].count; ++i) {
            const ScriptStep& row = storyActs[a].rows[i];
            if (RowHasWords(row)) japanese.push_back({row.step, row.when});
        }
        for (int i = 0; i < storyEnglishActs[a].count; ++i) {
            const EnglishPage& page = storyEnglishActs[a].pages[i];
            english.push_back({page.step, page.when});
            ASSERT_NE(page.text, nullptr) << page.step;
            EXPECT_GT(std::strlen(page.text), 0u) << page.step;
        }
        EXPECT_EQ(english, japanese);
    }
}

TEST(EnglishTables, EachStoryRowFindsItsOwnPage) {
    std::set<std::pair<int, unsigned>> seen;
    for (const EnglishAct& act : storyEnglishActs)
        for (int i = 0; i < act.count; ++i)
            EXPECT_TRUE(seen.insert({act.pages[i].step, act.pages[i].when}).second)
                << "two English pages for step " << act.pages[i].step;
    for (int a = 0; a < 4; ++a)
        for (int i = 0; i < storyActs[a].count; ++i) {
            const ScriptStep& row = storyActs[a].rows[i];
            EXPECT_EQ(EnglishFor(row) != nullptr, RowHasWords(row)) << row.step;
        }
}

// A score page prints the opponent's score through one field, %d in Japanese (in units of
// 100 million) and %s in English (the amount written out); every other page is printed as it
// stands.
TEST(EnglishTables, ScorePagesKeepTheirOneField) {
    int scorePages = 0;
    for (const ScriptAct& act : storyActs)
        for (int i = 0; i < act.count; ++i) {
            const ScriptStep& row = act.rows[i];
            const char* english = EnglishFor(row);
            if (!english) continue;
            SCOPED_TRACE(row.step);
            if (row.scoreLine > 0) {
                ++scorePages;
                std::string japanese = row.words[row.scoreLine - 1];
                EXPECT_EQ(Count(japanese, "%d"), 1);
                EXPECT_EQ(Count(japanese, "%"), 1);
                EXPECT_EQ(Count(english, "%s"), 1);
                EXPECT_EQ(Count(english, "%"), 1);
            } else {
                EXPECT_EQ(Count(english, "%"), 0);
            }
        }
    EXPECT_EQ(scorePages, 5);
}

TEST(EnglishTables, DefeatPagesHaveTwoTips) {
    for (const ScriptAct& act : storyActs)
        for (int i = 0; i < act.count; ++i) {
            const ScriptStep& row = act.rows[i];
            if (row.kind != StepDefeat) continue;
            std::string english = EnglishFor(row);
            EXPECT_EQ(Count(english, "\n"), LineCount(row) - 1) << row.step;
        }
}

TEST(EnglishTables, EveryLecturePageHasItsPageInOrder) {
    std::vector<int> japanese, english;
    for (int i = 0; i < lecturePageCount; ++i) japanese.push_back(lecturePages[i].number);
    for (int i = 0; i < lecturePagesEnglishCount; ++i) {
        english.push_back(lecturePagesEnglish[i].number);
        EXPECT_GT(std::strlen(lecturePagesEnglish[i].text), 0u);
        EXPECT_EQ(Count(lecturePagesEnglish[i].text, "%"), 0);
    }
    EXPECT_EQ(english, japanese);
    for (int i = 0; i < lecturePageCount; ++i)
        EXPECT_EQ(EnglishLecture(lecturePages[i].number), lecturePagesEnglish[i].text);
    EXPECT_EQ(EnglishLecture(0), nullptr);
}

// A locked topic names the best score that opens it: stored tens of points, shown in
// billions.
TEST(EnglishTables, TopicLabelsMatchAndNameTheirThresholds) {
    for (int k = 0; k < LectureTopicCount; ++k) {
        SCOPED_TRACE(k);
        const LectureTopic& topic = lectureTopics[k];
        ASSERT_NE(lectureTopicsEnglish[k][0], nullptr);
        ASSERT_EQ(lectureTopicsEnglish[k][1] != nullptr, topic.lockedLabel != nullptr);
        if (!topic.lockedLabel) continue;
        std::string billions = std::to_string(topic.unlockScore / 100000000u) + " billion";
        EXPECT_NE(std::string(lectureTopicsEnglish[k][1]).find("(" + billions + ")"),
                  std::string::npos);
    }
    EXPECT_NE(std::strstr(lectureFormulaEnglish, "150"), nullptr);
}

TEST(EnglishTables, AdviserRowsMatchWithTheSameFigures) {
    for (int r = 0; r < AdviserRows; ++r)
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(r * 3 + i);
            const char *japanese = adviserLines[r][i], *english = adviserLinesEnglish[r][i];
            ASSERT_EQ(english != nullptr, japanese != nullptr);
            if (japanese) {
                EXPECT_EQ(Figures(english), Figures(japanese));
            }
        }
}

} // namespace
