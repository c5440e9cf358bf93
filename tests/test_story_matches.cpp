// SPDX-License-Identifier: MIT
// Story matches in-process: the opponent's scores, losses with the retry panel, the lose
// exits, a won tournament with its award and the ending. A match is finished the way the
// round-end screen finishes it.
#include "support/story_rig.h"

#include "base/session_state.h"
#include "base/story_steps.h"
#include "records/records_state.h"
#include "story/story_script.h"
#include "story/story_state.h"

#include <algorithm>
#include <map>

using storyrig::CountOf;
using storyrig::StoryRig;
using storyrig::Text;
using zt::FindText;
using zt::TextAt;

namespace {

int CentredX(int font, const char* text) {
    return 320 - MeasureTextWithFont(font, "%s", text) / 2;
}

class StoryMatches : public StoryRig {};

struct MatchCase {
    int match;
    int lowWithThree, highWithThree, lowWithNone, highWithNone;
};

// The opponent's turn posts a score from the match's formula, lowered by every continue taken.
TEST_F(StoryMatches, OpponentScoresSpanTheirRanges) {
    const MatchCase cases[] = {
        {0, 50, 58, 41, 49}, {1, 93, 99, 81, 87},   {2, 75, 81, 60, 66},
        {3, 78, 84, 63, 69}, {4, 107, 111, 92, 96},
    };
    for (const MatchCase& c : cases) {
        const StoryMatch& m = storyMatches[c.match];
        SCOPED_TRACE(m.turnStep);
        for (int continues : {3, 0}) {
            int low = 1000, high = -1;
            for (int i = 0; i < 300; ++i) {
                gSession.screenState = ScreenStory;
                gSession.storyStep = m.turnStep;
                gSession.continuesLeft = continues;
                gStory.matchResult = -1;
                gSession.inputWait = 3;
                Pass();
                low = std::min(low, gStory.opponentScore);
                high = std::max(high, gStory.opponentScore);
            }
            EXPECT_EQ(low, continues == 3 ? c.lowWithThree : c.lowWithNone);
            EXPECT_EQ(high, continues == 3 ? c.highWithThree : c.highWithNone);
            EXPECT_EQ(gSession.storyStep, m.turnStep + 1);
            EXPECT_EQ(gStory.matchResult, 0);
            EXPECT_EQ(gSession.storyShortcutStep, m.resumeStep);
            EXPECT_EQ(gSession.inputWait, 9);
        }
    }
}

// Reaching a match records its loss as the placement, but never lowers a better one.
TEST_F(StoryMatches, OpponentTurnOnlyRaisesThePlacement) {
    const struct {
        int before, turnStep, after;
    } cases[] = {
        {0, Round1TurnStep, StoryLostRound1},
        {StoryLostRound1, SemifinalTurnStep, StoryLostSemiFinal},
        {StoryWonGold, Round2TurnStep, StoryWonGold},
        {StoryLostLastMatch, FinalTurnStep, StoryLostLastMatch},
    };
    for (const auto& c : cases) {
        gRecords.storyResult = c.before;
        gSession.storyStep = c.turnStep;
        Pass();
        EXPECT_EQ(gRecords.storyResult, c.after) << c.turnStep;
    }
}

// Loses a match again and again: the defeat page offers a continue while any is left, each
// continue fades out, resumes the match with a lower opponent score, and the loss after the
// last continue leads through the lose exit to the ranking.
TEST_F(StoryMatches, FourLossesEndAtTheLoseExit) {
    for (const StoryMatch& m : storyMatches) {
        SCOPED_TRACE(m.resumeStep);
        gSession.screenState = ScreenStory;
        gSession.storyStep = m.resumeStep;
        gSession.inputWait = 10;
        gSession.continuesLeft = 3;
        gRecords.storyResult = 0;
        for (int loss = 0; loss < 4; ++loss) {
            const int continues = 3 - loss;
            TurnTo(m.handOffStep);
            Pass();
            EXPECT_EQ(gSession.continuesLeft, continues);
            int roll = gStory.opponentScore - m.factor * continues - m.base;
            EXPECT_TRUE(roll >= 0 && roll <= m.dice * m.diceMax) << gStory.opponentScore;
            FinishMatch(-1);
            TurnTo(m.defeatStep);
            if (continues > 0) {
                // Up and down are not page turns here, also once the panel takes keys.
                for (int i = 0; i < 12; ++i) Pass(i < 6 ? PadUp : PadDown);
                EXPECT_EQ(gSession.storyStep, m.defeatStep);
                std::vector<Text> texts = PassTexts();
                std::string count =
                    "　　　　 　　　　 残り" + std::to_string(continues) + "回  　　　　";
                EXPECT_NE(FindText(texts, count), nullptr);
                // Right starts the fade: 240 down to 0 in steps of 10, then the resume.
                std::vector<int> levels;
                for (int i = 0; i < 26; ++i) {
                    Pass(PadRight);
                    levels.push_back(Brightness());
                }
                std::vector<int> expected;
                for (int v = 240; v >= 0; v -= 10) expected.push_back(v);
                expected.push_back(255);
                EXPECT_EQ(levels, expected);
                EXPECT_EQ(gSession.storyStep, m.resumeStep);
                EXPECT_EQ(gSession.continuesLeft, continues - 1);
                EXPECT_STREQ(PlatformCurrentMusic(), "media/tamco05.mid");
                EXPECT_EQ(gSession.screenState, ScreenStory);
            } else {
                std::vector<Text> texts = PassTexts();
                const Text* none = FindText(texts, "リトライ不可(残りゼロ)");
                ASSERT_NE(none, nullptr);
                EXPECT_EQ(none->x, CentredX(font24, "リトライ不可(残りゼロ)"));
                EXPECT_EQ(none->y, 280);
                EXPECT_EQ(FindText(texts, "やめる≪ リトライ(　　 　) ≫続ける"), nullptr);
                TurnTo(m.loseExitStep);
                Pass();
                EXPECT_EQ(gSession.screenState, ScreenRanking);
                EXPECT_EQ(gSession.screenPage, 1);
                EXPECT_EQ(gSession.storyStep, 0);
                EXPECT_EQ(gSession.storyShortcutStep, CheckpointStep);
                EXPECT_EQ(gSession.inputWait, 9);
                EXPECT_STREQ(PlatformCurrentMusic(), "media/tamsp12.mid");
                EXPECT_EQ(gRecords.storyResult, m.lossCode);
            }
        }
    }
    EXPECT_EQ(CountOf(Trace("sound"), "sndCursor12"), 5 * 3);
}

// The defeat page: the picture, "YOU LOST", the retry panel with its two overlaid texts in
// cycling colours, and the tips under their heading.
TEST_F(StoryMatches, DefeatPageLayout) {
    const struct {
        unsigned int frame;
        int a[3], b[3];
    } cases[] = {
        {0, {150, 250, 150}, {250, 200, 50}},
        {9, {250, 200, 50}, {150, 200, 150}},
        {36 * 5 + 9, {250, 200, 50}, {150, 200, 150}},
    };
    const char* const first = "やめる≪ リトライ(　　 　) ≫続ける";
    const char* const overlay = "　　　　 　　　　 残り2回  　　　　";
    const int x = CentredX(font24, "やめる≪ リトライ(残り3回) ≫続ける");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame);
        gSession.storyStep = Round1DefeatStep;
        gStory.matchResult = -1;
        gSession.continuesLeft = 2;
        gSession.inputWait = 5;
        gSession.frameCounter = c.frame;
        std::vector<Text> texts = PassTexts();
        ASSERT_GE(texts.size(), 4u);
        EXPECT_EQ(texts[0].text, "YOU LOST");
        EXPECT_EQ(texts[0].x, CentredX(font100, "YOU LOST"));
        EXPECT_EQ(texts[0].y, 160);
        EXPECT_EQ((std::vector<int>{texts[0].r, texts[0].g, texts[0].b}),
                  (std::vector<int>{230, 30, 30}));
        EXPECT_EQ(texts[1].text, first);
        EXPECT_EQ(texts[2].text, overlay);
        for (int i : {1, 2}) {
            EXPECT_EQ(texts[i].x, x);
            EXPECT_EQ(texts[i].y, 280);
            EXPECT_EQ(texts[i].size, 24);
        }
        EXPECT_EQ((std::vector<int>{texts[1].r, texts[1].g, texts[1].b}),
                  (std::vector<int>(c.a, c.a + 3)));
        EXPECT_EQ((std::vector<int>{texts[2].r, texts[2].g, texts[2].b}),
                  (std::vector<int>(c.b, c.b + 3)));
        EXPECT_EQ(texts[3].text, "【攻略のヒント】");
        EXPECT_EQ(texts[3].x, 100);
        EXPECT_EQ(texts[3].y, 360);
        EXPECT_EQ((std::vector<int>{texts[3].r, texts[3].g, texts[3].b}),
                  (std::vector<int>{100, 100, 100}));
        const ScriptStep* tips = FindScriptStep(Round1DefeatStep, -1, 0);
        EXPECT_EQ(texts.size(), 4u + LineCount(*tips));
        for (size_t i = 4; i < texts.size(); ++i) {
            EXPECT_EQ(texts[i].x, 100);
            EXPECT_EQ(texts[i].y, 385 + 25 * (int)(i - 4));
            EXPECT_EQ(texts[i].text, tips->words[i - 4]);
        }
        EXPECT_EQ(gSession.storyStep, Round1DefeatStep);
    }
}

// Left quits on the spot; with left and right held together left wins.
TEST_F(StoryMatches, QuitFromTheRetryPanel) {
    for (int keys : {PadLeft, PadLeft | PadRight}) {
        gSession.screenState = ScreenStory;
        gSession.storyStep = Round2DefeatStep;
        gStory.matchResult = -1;
        gSession.continuesLeft = 1;
        gSession.storyShortcutStep = Round2ResumeStep;
        gSession.inputWait = 0;
        Pass(keys);
        EXPECT_EQ(gSession.screenState, ScreenRanking);
        EXPECT_EQ(gSession.screenPage, 1);
        EXPECT_EQ(gSession.storyStep, 0);
        EXPECT_EQ(gSession.storyShortcutStep, CheckpointStep);
        EXPECT_EQ(gSession.continuesLeft, 1);
        EXPECT_STREQ(PlatformCurrentMusic(), "media/tamsp12.mid");
    }
    EXPECT_EQ(CountOf(Trace("sound"), "sndBuuu"), 2);
    EXPECT_EQ(CountOf(Trace("sound"), "sndCursor31"), 0);
}

// A whole tournament from the call-up of round 1 to the ranking screen.
TEST_F(StoryMatches, WonTournamentReachesTheAwardAndTheEnding) {
    const struct {
        const char* what;
        int results[5];
        int total;
        int shield;
        int placement;
    } cases[] = {
        {"five wide wins", {1, 1, 1, 1, 1}, 25, ShieldPlatinum, StoryWonPlatinum},
        {"one plain win", {1, 1, 0, 1, 1}, 24, ShieldGold, StoryWonGold},
        {"plain wins", {0, 0, 0, 0, 0}, 20, ShieldSilver, StoryWonSilver},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        stepsBeforePass.clear();
        stepsAfterPass.clear();
        SetUp();
        gSession.storyStep = CheckpointStep;
        gRecords.storyResult = StoryLostFinal; // an earlier story got further than round 1
        PlayMusicFile("media\\tamco05.mid", PlayLoop);
        std::map<int, std::vector<Text>> pages;
        int matches = 0;
        while (gSession.screenState != ScreenRanking && gSession.frameCounter < 6000) {
            if (gSession.screenState == ScreenSetup) {
                FinishMatch(c.results[matches++]);
                continue;
            }
            int step = gSession.storyStep;
            if (step == AwardStep || step == AssistantShieldStep || step == ProfessorShieldStep ||
                step == EndCardStep)
                pages[step] = PassTexts(PadRight);
            else
                Pass(PadRight);
        }
        ASSERT_EQ(matches, 5);
        EXPECT_EQ(gSession.storyTotal, c.total);
        EXPECT_EQ(gRecords.storyResult, c.placement);

        // The award names the shield; the next two pages follow it.
        auto expectLines = [&](int step, int firstLine, int y) {
            SCOPED_TRACE(step);
            const ScriptStep* words = FindScriptStep(step, 0, c.total);
            const Text* drawn = TextAt(pages[step], 90, y);
            ASSERT_NE(drawn, nullptr);
            EXPECT_EQ(drawn->text, words->words[firstLine]);
        };
        expectLines(AwardStep, 0, 365);
        expectLines(AwardStep, 1, 390);
        expectLines(AssistantShieldStep, 0, 365);
        expectLines(AssistantShieldStep, 2, 415);
        expectLines(ProfessorShieldStep, 1, 390);
        EXPECT_EQ(ShieldForPoints(c.total), c.shield);

        const Text* fin = FindText(pages[EndCardStep], "Story fin.");
        ASSERT_NE(fin, nullptr);
        EXPECT_EQ(fin->x, CentredX(font32, "Story fin."));
        EXPECT_EQ(fin->y, 220);
        EXPECT_EQ(fin->size, 32);

        // The pass-through and the applause never wait for a key.
        int applause = 0;
        for (const ScriptStep* s : storyrig::AllRows()) {
            if (s->kind != StepPassThrough && s->kind != StepSoundCue) continue;
            applause += s->kind == StepSoundCue;
            for (size_t i = 0; i < stepsBeforePass.size(); ++i)
                if (stepsBeforePass[i] == s->step) {
                    EXPECT_EQ(stepsAfterPass[i], s->step + 1);
                }
        }
        EXPECT_EQ(CountOf(Trace("sound"), "sndSurroundings10"), applause);

        // The ending: the dim ends at 192, the end card is drawn there, the final fade leaves.
        const std::vector<std::string> flips = Trace("flip");
        auto flipsInPassStartingAt = [&](int step) {
            size_t pass = std::find(stepsBeforePass.begin(), stepsBeforePass.end(), step) -
                          stepsBeforePass.begin();
            return (int)std::count(flips.begin(), flips.end(), std::to_string(pass) + " flip");
        };
        EXPECT_EQ(flipsInPassStartingAt(DimStep), 64);
        EXPECT_EQ(flipsInPassStartingAt(FinalFadeStep), 24);
        EXPECT_EQ(gSession.screenPage, 1);
        EXPECT_EQ(gSession.storyStep, 0);
        EXPECT_EQ(gSession.storyShortcutStep, CheckpointStep);
        EXPECT_EQ(Brightness(), 255);

        // Backgrounds and tunes along the way: the script's cues and scene changes in its
        // order, the round-end screen's tune after each match, the ranking's at the end.
        std::vector<std::string> events, expected = {"music media/tamco05.mid"};
        for (int step = CheckpointStep; step <= FinalFadeStep; ++step) {
            const StoryMatch* m = MatchAt(step);
            if (m && m->handOffStep == step)
                expected.push_back(step + 1 >= HostTuneStep ? "music media/tamco02.mid"
                                                            : "music media/tamco05.mid");
            for (const std::string& event : storyrig::SceneEvents(step, step))
                expected.push_back(event);
        }
        expected.push_back("music-stop");
        expected.push_back("music media/tamsp12.mid");
        for (const std::string& line : Trace()) {
            std::string event = line.substr(line.find(' ') + 1);
            if (event.rfind("music", 0) == 0 || event.rfind("load media/story", 0) == 0)
                events.push_back(event);
        }
        EXPECT_EQ(events, expected);
    }
}

// The end card is drawn at the brightness the dim leaves.
TEST_F(StoryMatches, EndCardAtTheDimmedLevel) {
    gSession.storyStep = DimStep;
    gSession.inputWait = 10;
    Pass();
    EXPECT_EQ(gSession.storyStep, EndCardStep);
    EXPECT_EQ(Brightness(), 192);
    Pass();
    EXPECT_EQ(Brightness(), 192);
}

} // namespace
