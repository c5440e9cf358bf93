// The story's English against the Japanese script: the same rows in the same order, and the
// score pages keep their one field.
#include "story/story_english.h"
#include "story/story_script.h"

#include <gtest/gtest.h>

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

// A score page prints the opponent's score through one %d, in Japanese and in English;
// every other page is printed as it stands.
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
                EXPECT_EQ(Count(english, "%d"), 1);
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

} // namespace
