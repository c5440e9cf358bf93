// The script and its words together: every step has a row for every match result, every
// page has its words with the right number of lines, and every line fits on the screen.
#include "test_story_rig.h"

#include "story/story_lines.h"
#include "story/story_script.h"

#include <cstring>
#include <set>
#include <utility>

namespace {

struct Words {
    int step, variant, count, x, font, scoreLine;
};

// The words every page of the script asks for.
std::vector<Words> WordsTheScriptNeeds() {
    std::vector<Words> need;
    for (int i = 0; i < storyScriptCount; ++i) {
        const ScriptStep& s = storyScript[i];
        switch (s.kind) {
        case StepExclamation:
            need.push_back({s.step, AnyResult, s.lines, 320, font22, 0});
            break;
        case StepDialogue:
            need.push_back({s.step, AnyResult, s.lines, 90, font18, s.scoreLine});
            break;
        case StepResult:
            if (s.variant == WonAny) {
                need.push_back({s.step, Won, s.lines, 90, font18, 0});
                need.push_back({s.step, WonWidely, s.lines, 90, font18, 0});
            } else {
                need.push_back({s.step, s.variant, s.lines, 90, font18, 0});
            }
            break;
        case StepDefeat:
            need.push_back({s.step, Lost, s.lines, 100, font18, 0});
            break;
        case StepAward:
            need.push_back({s.step, AnyResult, 1, 90, font18, 0});
            for (int v = ShieldBronze; v <= ShieldPlatinum; ++v)
                need.push_back({s.step, v, 1, 90, font18, 0});
            break;
        case StepByPoints:
            for (int v = ShieldBronze; v <= ShieldPlatinum; ++v)
                if (s.step != 175 || v != ShieldSilver)
                    need.push_back({s.step, v, s.lines, 90, font18, 0});
            break;
        default:
            break;
        }
    }
    return need;
}

TEST(StoryScript, EveryStepHasARowForEveryResult) {
    for (int step = 2; step <= 193; ++step)
        for (int result : {-1, 0, 1})
            EXPECT_NE(FindScriptStep(step, result), nullptr) << step << " " << result;
    for (const StoryMatch& m : storyMatches) {
        EXPECT_EQ(FindScriptStep(m.turnStep, 0)->kind, StepOpponentTurn);
        EXPECT_EQ(FindScriptStep(m.handOffStep, 0)->kind, StepHandOff);
        EXPECT_EQ(FindScriptStep(m.handOffStep, 0)->match, (int)(&m - storyMatches));
    }
}

TEST(StoryScript, EveryPageHasItsWordsAndTheyFit) {
    storyrig::StartMedia();
    std::set<std::pair<int, int>> used;
    for (const Words& w : WordsTheScriptNeeds()) {
        SCOPED_TRACE("step " + std::to_string(w.step) + " variant " + std::to_string(w.variant));
        used.insert({w.step, w.variant});
        const StoryLines* words = FindStoryLines(w.step, w.variant);
        ASSERT_NE(words, nullptr);
        EXPECT_EQ(words->count, w.count);
        for (int i = 0; i < words->count && i < 3; ++i) {
            const char* line = words->lines[i];
            ASSERT_NE(line, nullptr);
            EXPECT_GT(std::strlen(line), 0u);
            const char* field = std::strstr(line, "%d億");
            int width;
            if (w.scoreLine == i + 1) {
                ASSERT_NE(field, nullptr) << line;
                EXPECT_EQ(std::strchr(line, '%'), field) << line;
                EXPECT_EQ(std::strchr(field + 1, '%'), nullptr) << line;
                width =
                    MeasureTextWithFont(w.font, line, 111); // the highest score an opponent posts
            } else {
                EXPECT_EQ(std::strchr(line, '%'), nullptr) << line;
                width = MeasureTextWithFont(w.font, "%s", line);
            }
            EXPECT_LE(w.x + width, ScreenWidth) << line;
        }
    }
    // Words no page shows point at a wrong step or variant.
    for (int i = 0; i < storyLinesCount; ++i)
        EXPECT_TRUE(used.count({storyLines[i].step, storyLines[i].variant}))
            << "unused words at step " << storyLines[i].step << " variant "
            << storyLines[i].variant;
}

} // namespace
