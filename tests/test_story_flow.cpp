// Stories entered from the title menu and left to the ranking screen: the first story of a
// run from its prologue, a later one from the checkpoint, and the placement each leaves.
#include "test_story_rig.h"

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
        screenState = ScreenTitle;
        storyStep = 0;
        inputWait = 0;
        menuCursorY = 285; // the story entry
        storyResult = 0;
        namePos = 4; // nothing to enter on the ranking
        newRank = 11;
    }

    // Opens the confirmation box and starts the story from the title menu.
    void StartFromTitle() {
        ASSERT_EQ(screenState, ScreenTitle);
        for (int i = 0; i < 20 && storyStep == 0; ++i) Pass(i % 2 ? PadRight : 0);
        ASSERT_EQ(storyStep, 1);
        for (int i = 0; i < 20 && screenState == ScreenTitle; ++i) Pass(i % 2 ? PadRight : 0);
        ASSERT_EQ(screenState, ScreenStory);
    }

    bool RankingShows(const std::string& label) {
        for (const Text& t : PassTexts())
            if (t.text == label) return true;
        return false;
    }

    // Turns pages and finishes every match with `result` until the story leaves.
    void PlayOut(int result) {
        while (screenState != ScreenRanking && frameCounter < 20000) {
            if (screenState == ScreenSetup)
                FinishMatch(result);
            else
                Pass(PadDown);
        }
        ASSERT_EQ(screenState, ScreenRanking);
    }
};

TEST_F(StoryFlow, FirstStoryThenTheCheckpoint) {
    ASSERT_NO_FATAL_FAILURE(StartFromTitle());
    EXPECT_EQ(storyStep, 2);
    EXPECT_EQ(continuesLeft, 3);
    EXPECT_EQ(storyTotal, 0);
    EXPECT_STREQ(PlatformCurrentMusic(), "media/tam-n14.mid");
    EXPECT_EQ(CountOf(Trace("delay"), "delay 800"), 1);

    // Through the prologue to round 1, lose it and quit on the defeat page.
    TurnTo(62);
    Pass();
    EXPECT_EQ(screenState, ScreenSetup);
    EXPECT_EQ(CountOf(Trace("load"), "media/story-08.jpg"), 1);
    FinishMatch(-1);
    TurnTo(66);
    for (int i = 0; i < 10; ++i) Pass();
    Pass(PadLeft);
    ASSERT_EQ(screenState, ScreenRanking);
    EXPECT_EQ(storyShortcutStep, 52);
    EXPECT_TRUE(RankingShows("１回戦敗退"));

    // Back on the title menu a second story starts at the checkpoint, in the hall.
    screenState = ScreenTitle;
    storyStep = 0;
    inputWait = 10;
    ASSERT_NO_FATAL_FAILURE(StartFromTitle());
    EXPECT_EQ(storyStep, 52);
    EXPECT_STREQ(PlatformCurrentMusic(), "media/tamco05.mid");
    EXPECT_EQ(CountOf(Trace("load"), "media/story-08.jpg"), 2);
    EXPECT_EQ(continuesLeft, 3);

    // Five wide wins without a continue: the platinum shield.
    PlayOut(1);
    EXPECT_EQ(storyTotal, 25);
    EXPECT_EQ(storyResult, StoryWonPlatinum);
    EXPECT_TRUE(RankingShows("プラチナ優勝"));
}

TEST_F(StoryFlow, FourLossesInTheFinalLeaveItsPlacement) {
    ASSERT_NO_FATAL_FAILURE(StartFromTitle());
    storyStep = 121; // as far as the final
    storyResult = StoryLostSemiFinal;
    for (int loss = 0; loss < 4; ++loss) {
        TurnTo(135);
        Pass();
        FinishMatch(-1);
        TurnTo(139);
        for (int i = 0; i < 10; ++i) Pass();
        if (continuesLeft > 0)
            for (int i = 0; i < 30 && storyStep == 139; ++i) Pass(PadRight);
    }
    TurnTo(140);
    Pass();
    ASSERT_EQ(screenState, ScreenRanking);
    EXPECT_EQ(storyResult, StoryLostFinal);
    EXPECT_TRUE(RankingShows("決勝戦敗退"));
}

} // namespace
