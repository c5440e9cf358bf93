// SPDX-License-Identifier: MIT
// Stories entered from the title menu and left to the ranking screen: the first story of a
// run from its prologue, a later one from the checkpoint, and the placement each leaves.
#include "support/story_rig.h"

#include "base/session_state.h"
#include "base/story_steps.h"
#include "records/records_state.h"
#include "story/story_script.h"

using storyrig::CountOf;
using storyrig::StoryRig;
using storyrig::Text;

namespace {

class StoryFlow : public StoryRig {
  protected:
    void SetUp() override {
        StoryRig::SetUp();
        withTitleAndRanking = true;
        gSession.screenState = ScreenTitle;
        gSession.storyStep = 0;
        gSession.inputWait = 0;
        gSession.menuCursorY = 285; // the story entry
        gRecords.storyResult = 0;
        gRecords.namePos = 4; // nothing to enter on the ranking
        gRecords.newRank = 11;
    }

    // Opens the confirmation box and starts the story from the title menu.
    void StartFromTitle() {
        ASSERT_EQ(gSession.screenState, ScreenTitle);
        for (int i = 0; i < 20 && gSession.storyStep == 0; ++i) Pass(i % 2 ? PadRight : 0);
        ASSERT_EQ(gSession.storyStep, 1);
        for (int i = 0; i < 20 && gSession.screenState == ScreenTitle; ++i)
            Pass(i % 2 ? PadRight : 0);
        ASSERT_EQ(gSession.screenState, ScreenStory);
    }

    bool RankingShows(const std::string& label) {
        for (const Text& t : PassTexts())
            if (t.text == label) return true;
        return false;
    }

    // Turns pages and finishes every match with `result` until the story leaves.
    void PlayOut(int result) {
        while (gSession.screenState != ScreenRanking && gSession.frameCounter < 20000) {
            if (gSession.screenState == ScreenSetup)
                FinishMatch(result);
            else
                Pass(PadDown);
        }
        ASSERT_EQ(gSession.screenState, ScreenRanking);
    }
};

TEST_F(StoryFlow, FirstStoryThenTheCheckpoint) {
    ASSERT_NO_FATAL_FAILURE(StartFromTitle());
    EXPECT_EQ(gSession.storyStep, PrologueStep);
    EXPECT_EQ(gSession.continuesLeft, 3);
    EXPECT_EQ(gSession.storyTotal, 0);
    EXPECT_STREQ(PlatformCurrentMusic(), "media/tam-n14.mid");
    EXPECT_EQ(CountOf(Trace("delay"), "delay 800"), 1);

    // Through the prologue to round 1, lose it and quit on the defeat page.
    TurnTo(Round1HandOffStep);
    Pass();
    EXPECT_EQ(gSession.screenState, ScreenSetup);
    EXPECT_EQ(CountOf(Trace("load"), "media/story-08.jpg"), 1);
    FinishMatch(-1);
    TurnTo(Round1DefeatStep);
    for (int i = 0; i < 10; ++i) Pass();
    Pass(PadLeft);
    ASSERT_EQ(gSession.screenState, ScreenRanking);
    EXPECT_EQ(gSession.storyShortcutStep, CheckpointStep);
    EXPECT_TRUE(RankingShows("１回戦敗退"));

    // Back on the title menu a second story starts at the checkpoint, in the hall.
    gSession.screenState = ScreenTitle;
    gSession.storyStep = 0;
    gSession.inputWait = 10;
    ASSERT_NO_FATAL_FAILURE(StartFromTitle());
    EXPECT_EQ(gSession.storyStep, CheckpointStep);
    EXPECT_STREQ(PlatformCurrentMusic(), "media/tamco05.mid");
    EXPECT_EQ(CountOf(Trace("load"), "media/story-08.jpg"), 2);
    EXPECT_EQ(gSession.continuesLeft, 3);

    // Five wide wins without a continue: the platinum shield.
    PlayOut(1);
    EXPECT_EQ(gSession.storyTotal, 25);
    EXPECT_EQ(gRecords.storyResult, StoryWonPlatinum);
    EXPECT_TRUE(RankingShows("プラチナ優勝"));
}

TEST_F(StoryFlow, FourLossesInTheFinalLeaveItsPlacement) {
    ASSERT_NO_FATAL_FAILURE(StartFromTitle());
    gSession.storyStep = FinalResumeStep; // as far as the final
    gRecords.storyResult = StoryLostSemiFinal;
    for (int loss = 0; loss < 4; ++loss) {
        TurnTo(FinalHandOffStep);
        Pass();
        FinishMatch(-1);
        TurnTo(FinalDefeatStep);
        for (int i = 0; i < 10; ++i) Pass();
        if (gSession.continuesLeft > 0)
            for (int i = 0; i < 30 && gSession.storyStep == FinalDefeatStep; ++i) Pass(PadRight);
    }
    TurnTo(FinalLoseExitStep);
    Pass();
    ASSERT_EQ(gSession.screenState, ScreenRanking);
    EXPECT_EQ(gRecords.storyResult, StoryLostFinal);
    EXPECT_TRUE(RankingShows("決勝戦敗退"));
}

} // namespace

// The same first story through the runner, keys only: title menu, prologue, round 1's call.
TEST(StoryRunner, FirstStoryReachesRoundOne) {
    zt::TempDir dir;
    std::string keys = zt::KeyScript(dir, "3 D\n15 R\n27 R\n40-699 D\n");
    ASSERT_EQ(zt::RunHeadless({"--dir", dir.path, "--seed", "5", "--frames", "700", "--keys", keys,
                               "--trace", dir / "trace.txt", "--dump", "699:" + dir / "end.json"}),
              0);
    zt::Json end = zt::ReadJson(dir / "end.json");
    EXPECT_EQ(end["screenState"].Int(), ScreenSetup);
    EXPECT_EQ(end["storyStep"].Int(), Round1HandOffStep);
    EXPECT_EQ(end["storyShortcutStep"].Int(), Round1ResumeStep);
    EXPECT_EQ(end["continuesLeft"].Int(), 3);
    EXPECT_GE(end["opponentScore"].Int(), 50);
    EXPECT_LE(end["opponentScore"].Int(), 58);

    std::vector<std::string> story;
    for (const std::string& line : zt::TraceLines(dir / "trace.txt")) {
        std::string event = line.substr(line.find(' ') + 1);
        if (event.rfind("music", 0) == 0 || event.rfind("load media/story", 0) == 0 ||
            event == "delay 800")
            story.push_back(event);
    }
    // The title's tunes and pause, then the scene changes of the script up to round 1.
    std::vector<std::string> expected = {"music media/tamsp12.mid", "music-stop",
                                         "music media/tam-n14.mid", "delay 800"};
    for (const std::string& event : storyrig::SceneEvents(PrologueStep, Round1HandOffStep))
        expected.push_back(event);
    EXPECT_EQ(story, expected);
}
