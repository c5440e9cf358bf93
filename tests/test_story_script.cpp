// SPDX-License-Identifier: MIT
// The script and its words together: every step has a row for every match result and
// shield, the named steps are what their names say, every page has its words and every
// line fits on the screen.
#include "support/story_rig.h"

#include "base/story_steps.h"
#include "story/story_script.h"

#include <cstring>

using storyrig::AllRows;
using storyrig::AwardTotals;
using storyrig::IsAutomatic;

namespace {

TEST(StoryScript, EveryStepHasARowForEveryResultAndShield) {
    for (int step = PrologueStep; step <= FinalFadeStep; ++step)
        for (int result : {-1, 0, 1})
            for (int total : AwardTotals())
                EXPECT_NE(FindScriptStep(step, result, total), nullptr)
                    << step << " " << result << " " << total;
    // No row is shadowed by an earlier one of the same step.
    for (const ScriptStep* s : AllRows()) {
        bool reached = false;
        for (int result : {-1, 0, 1})
            for (int total : AwardTotals()) reached |= FindScriptStep(s->step, result, total) == s;
        EXPECT_TRUE(reached) << "row of step " << s->step << " is never chosen";
    }
}

TEST(StoryScript, MatchStepsAreTheirRows) {
    for (const StoryMatch& m : storyMatches) {
        SCOPED_TRACE(m.turnStep);
        EXPECT_EQ(FindScriptStep(m.turnStep, 0, 0)->kind, StepOpponentTurn);
        EXPECT_EQ(FindScriptStep(m.handOffStep, 0, 0)->kind, StepHandOff);
        EXPECT_EQ(MatchAt(m.turnStep), &m);
        EXPECT_EQ(MatchAt(m.handOffStep), &m);
        EXPECT_EQ(FindScriptStep(m.defeatStep, -1, 0)->kind, StepDefeat);
        EXPECT_EQ(FindScriptStep(m.loseExitStep, -1, 0)->kind, StepLoseExit);
        EXPECT_EQ(m.loseExitStep, m.defeatStep + 1);
        EXPECT_LT(m.resumeStep, m.turnStep);
        EXPECT_LT(m.turnStep, m.handOffStep);
        EXPECT_LT(m.handOffStep, m.defeatStep);
        // Only the last match comes back to the host's tune.
        EXPECT_EQ(m.handOffStep + 1 >= HostTuneStep, &m == &storyMatches[4]);
    }
    for (const ScriptStep* s : AllRows()) {
        if (s->kind == StepOpponentTurn || s->kind == StepHandOff) {
            EXPECT_NE(MatchAt(s->step), nullptr) << s->step;
        }
    }
    // The rules other code recognises by step.
    EXPECT_EQ(storyMatches[0].resumeStep, CheckpointStep);
    EXPECT_EQ(storyMatches[1].rule, RuleDoubleWipeOut);
    EXPECT_EQ(storyMatches[1].handOffStep, Round2HandOffStep);
    EXPECT_EQ(storyMatches[2].rule, RuleMinimumRF);
    EXPECT_EQ(storyMatches[2].handOffStep, SemifinalHandOffStep);
    EXPECT_EQ(storyMatches[3].rule, RuleGreenOnly);
    EXPECT_EQ(storyMatches[3].turnStep, FinalTurnStep);
}

TEST(StoryScript, NamedStepsAreTheirKinds) {
    const struct {
        int step;
        StepKind kind;
    } cases[] = {
        {PrologueStep, StepExclamation},
        {AwardStep, StepAward},
        {AssistantShieldStep, StepByPoints},
        {ProfessorShieldStep, StepByPoints},
        {DimStep, StepDim},
        {EndCardStep, StepEndCard},
        {FinalFadeStep, StepFinalFade},
    };
    for (const auto& c : cases)
        for (int total : AwardTotals()) EXPECT_EQ(FindScriptStep(c.step, 0, total)->kind, c.kind);
    EXPECT_EQ(FindScriptStep(FinalFadeStep + 1, 0, 0), nullptr);
    EXPECT_EQ(FindScriptStep(StoryConfirmStep, 0, 0), nullptr);
}

// A pass runs one automatic step and then shows a page; the script never lets an
// automatic step lead to another in the same block of twenty.
TEST(StoryScript, AutomaticStepsLeadToPages) {
    for (const ScriptStep* s : AllRows()) {
        if (!IsAutomatic(*s) || s->kind == StepLoseExit || s->kind == StepFinalFade) continue;
        int next = s->step + 1;
        if (next % 20 == 0 || s->kind == StepHandOff) continue;
        for (int result : {-1, 0, 1})
            for (int total : AwardTotals())
                EXPECT_FALSE(IsAutomatic(*FindScriptStep(next, result, total))) << next;
    }
}

struct Layout {
    int x, font;
};

TEST(StoryScript, EveryPageHasItsWordsAndTheyFit) {
    storyrig::StartMedia();
    const char* awardOpening = nullptr;
    for (const ScriptStep* s : AllRows()) {
        SCOPED_TRACE("step " + std::to_string(s->step) + " when " + std::to_string(s->when));
        const int count = LineCount(*s);
        for (int i = count; i < 3; ++i) EXPECT_EQ(s->words[i], nullptr) << "a line after a gap";
        Layout at = {90, font18};
        switch (s->kind) {
        case StepExclamation:
            EXPECT_EQ(count, 1);
            at = {320, font22};
            break;
        case StepDialogue:
        case StepResult:
            EXPECT_GE(count, 1);
            EXPECT_LE(s->scoreLine, count);
            break;
        case StepDefeat:
            EXPECT_EQ(count, 2); // two tips under the heading
            at = {100, font18};
            break;
        case StepAward:
            ASSERT_EQ(count, 2);
            if (!awardOpening) awardOpening = s->words[0];
            EXPECT_STREQ(s->words[0], awardOpening); // only the shield's line differs
            break;
        case StepByPoints:
            EXPECT_EQ(count, 3);
            break;
        default:
            EXPECT_EQ(count, 0) << "words on a step that shows none";
            break;
        }
        for (int i = 0; i < count; ++i) {
            const char* line = s->words[i];
            EXPECT_GT(std::strlen(line), 0u);
            const char* field = std::strstr(line, "%d億");
            int width;
            if (s->scoreLine == i + 1) {
                ASSERT_NE(field, nullptr) << line;
                EXPECT_EQ(std::strchr(line, '%'), field) << line;
                EXPECT_EQ(std::strchr(field + 1, '%'), nullptr) << line;
                width = MeasureTextWithFont(at.font, line, 111); // the highest score posted
            } else {
                EXPECT_EQ(std::strchr(line, '%'), nullptr) << line;
                width = MeasureTextWithFont(at.font, "%s", line);
            }
            EXPECT_LE(at.x + width, ScreenWidth) << line;
        }
    }
    // Each shield has its own words from the assistant; the professor's differ but for
    // bronze and silver.
    auto firstLine = [](int step, int total) {
        return std::string(FindScriptStep(step, 0, total)->words[0]);
    };
    const std::vector<int> totals = AwardTotals();
    for (size_t i = 0; i < totals.size(); ++i)
        for (size_t j = i + 1; j < totals.size(); ++j) {
            EXPECT_NE(FindScriptStep(AwardStep, 0, totals[i])->words[1],
                      FindScriptStep(AwardStep, 0, totals[j])->words[1]);
            EXPECT_NE(firstLine(AssistantShieldStep, totals[i]),
                      firstLine(AssistantShieldStep, totals[j]));
            bool bronzeAndSilver = ShieldForPoints(totals[i]) == ShieldBronze &&
                                   ShieldForPoints(totals[j]) == ShieldSilver;
            EXPECT_EQ(firstLine(ProfessorShieldStep, totals[i]) ==
                          firstLine(ProfessorShieldStep, totals[j]),
                      bronzeAndSilver);
        }
}

} // namespace
