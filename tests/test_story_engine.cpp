// The story screen in-process: picture composition, page turning, scene changes, matches,
// the retry panel, the award and the ending.
#include "test_story_rig.h"

#include "round/round_state.h"
#include "setup/setup_state.h"
#include "story/story_lines.h"
#include "story/story_script.h"
#include "records/records_state.h"
#include "story/story_state.h"
#include "app/session_state.h"

#include <algorithm>
#include <cmath>

using storyrig::Pixel;
using storyrig::StoryRig;
using storyrig::TestImage;
using storyrig::Text;

namespace {

constexpr uint32_t Red = 0xff0000, Blue = 0x0000ff, Black = 0;

// Every handle the story draws, so a test can swap in its own pictures and put them back.
struct SavedHandles {
    int back = imgStoryBack, wa = imgWA11, ma = imgMA31, b1 = imgBalloon1, b2 = imgBalloon2,
        b3 = imgBalloon3, b4 = imgBalloon4;
    int waUp[6], maUp[7], guests[5][4];
    int* guestArrays[5] = {imgM101B, imgM102B, imgW101B, imgW104B, imgM104A};
    int guestSlots[5] = {4, 3, 3, 3, 3};
    SavedHandles() {
        std::copy(imgWAUp, imgWAUp + 6, waUp);
        std::copy(imgMAUp, imgMAUp + 7, maUp);
        for (int g = 0; g < 5; ++g)
            std::copy(guestArrays[g], guestArrays[g] + guestSlots[g], guests[g]);
    }
    ~SavedHandles() {
        imgStoryBack = back;
        imgWA11 = wa;
        imgMA31 = ma;
        imgBalloon1 = b1;
        imgBalloon2 = b2;
        imgBalloon3 = b3;
        imgBalloon4 = b4;
        std::copy(waUp, waUp + 6, imgWAUp);
        std::copy(maUp, maUp + 7, imgMAUp);
        for (int g = 0; g < 5; ++g) std::copy(guests[g], guests[g] + guestSlots[g], guestArrays[g]);
    }
};

// Slot colours of the overlays: green rising with the slot number.
uint32_t SlotColour(int slot) {
    return 0x00ff00u | (uint32_t)(slot * 40) << 16;
}

class StoryScene : public StoryRig {
  protected:
    SavedHandles saved;

    // Figures 20 x 20, left half red, right half blue; overlays 20 x 10 with their left half
    // in the slot colour and the rest transparent; guests 60 x 60 in their own colour with an
    // overlay that colours only the bottom-right 10 x 10; balloons 20 x 20 like figures.
    void SetUp() override {
        StoryRig::SetUp();
        auto halves = [](int x, int) { return x < 10 ? 0xff0000ffu : 0x0000ffffu; };
        imgStoryBack = -1;
        imgWA11 = TestImage(dir, "wa.png", 20, 20, halves);
        imgMA31 = TestImage(dir, "ma.png", 20, 20, halves);
        imgBalloon2 = TestImage(dir, "b2.png", 20, 20, halves);
        imgBalloon3 = TestImage(dir, "b3.png", 20, 20, [](int, int) { return 0xffff00ffu; });
        for (int slot = 1; slot <= 6; ++slot) {
            uint32_t c = SlotColour(slot) << 8 | 0xff;
            int h = TestImage(dir, "up" + std::to_string(slot) + ".png", 20, 10,
                              [c](int x, int) { return x < 10 ? c : 0u; });
            if (slot <= 5) imgWAUp[slot] = h;
            imgMAUp[slot] = h;
        }
        int* arrays[5] = {imgM101B, imgM102B, imgW101B, imgW104B, imgM104A};
        int slots[5] = {4, 3, 3, 3, 3};
        for (int g = 0; g < 5; ++g) {
            uint32_t base = (0x101010u * (g + 1)) << 8 | 0xff;
            arrays[g][0] = TestImage(dir, "g" + std::to_string(g) + ".png", 60, 60,
                                     [base](int, int) { return base; });
            for (int s = 1; s < slots[g]; ++s) {
                uint32_t c = SlotColour(s) << 8 | 0xff;
                arrays[g][s] =
                    TestImage(dir, "g" + std::to_string(g) + "-" + std::to_string(s) + ".png", 60,
                              60, [c](int x, int y) { return x >= 50 && y >= 50 ? c : 0u; });
            }
        }
    }
};

struct Probe {
    int x, y;
    uint32_t colour;
};

struct SceneCase {
    const char* what;
    int balloon, assistant, professor, guest, guestPose;
    std::vector<Probe> probes;
};

TEST_F(StoryScene, FiguresTakeTheirPosesAtTheirAnchors) {
    const SceneCase cases[] = {
        {"assistant plain", 0, 0, -1, 0, 0, {{302, 102, Red}, {315, 102, Blue}, {302, 92, Red}}},
        {"assistant overlay 3", 0, 3, -1, 0, 0, {{302, 92, SlotColour(3)}, {315, 92, Blue}}},
        {"assistant mirrored",
         0,
         -10,
         -1,
         0,
         0,
         {{302, 102, Blue}, {315, 102, Red}, {302, 92, Blue}}},
        {"assistant mirrored overlay 3",
         0,
         -13,
         -1,
         0,
         0,
         {{315, 92, SlotColour(3)}, {302, 92, Blue}}},
        {"assistant hidden", 0, -1, -1, 0, 0, {{302, 102, Black}, {315, 92, Black}}},
        {"assistant hidden at -9", 0, -9, -1, 0, 0, {{302, 102, Black}}},
        {"professor overlay 6",
         0,
         -1,
         6,
         0,
         0,
         {{452, 52, SlotColour(6)}, {465, 52, Blue}, {452, 65, Red}}},
        {"professor mirrored steps left",
         0,
         -1,
         -10,
         0,
         0,
         {{402, 62, Blue}, {415, 62, Red}, {452, 62, Black}}},
        {"professor mirrored overlay 6",
         0,
         -1,
         -16,
         0,
         0,
         {{415, 52, SlotColour(6)}, {402, 52, Blue}}},
        {"guest 1 base",
         0,
         -1,
         -1,
         1,
         0,
         {{-10 + 59, 24 + 59, 0x101010}, {-10 + 60, 24 + 60, Black}}},
        {"guest 1 overlay 3",
         0,
         -1,
         -1,
         1,
         3,
         {{-10 + 55, 24 + 55, SlotColour(3)}, {-10 + 45, 24 + 45, 0x101010}}},
        {"guest 2",
         0,
         -1,
         -1,
         2,
         2,
         {{55, 98 + 55, SlotColour(2)}, {0, 98, 0x202020}, {0, 97, Black}}},
        {"guest 3",
         0,
         -1,
         -1,
         3,
         1,
         {{-20 + 55, 118 + 55, SlotColour(1)}, {25, 163, 0x303030}, {40, 178, Black}}},
        {"guest 4", 0, -1, -1, 4, 0, {{29, 64, 0x404040}, {30, 64, Black}, {0, 63, Black}}},
        {"guest 5",
         0,
         -1,
         -1,
         5,
         2,
         {{-10 + 55, 32 + 55, SlotColour(2)}, {50, 32, Black}, {49, 32, 0x505050}}},
        {"guest covers the assistant", 0, 0, -1, 2, 0, {{302, 102, Red}, {0, 98, 0x202020}}},
        {"left balloon", -2, -1, -1, 0, 0, {{2, 342, Red}, {15, 342, Blue}}},
        {"professor's balloon is mirrored", 2, -1, -1, 0, 0, {{2, 342, Blue}, {15, 342, Red}}},
        {"assistant's balloon", 3, -1, -1, 0, 0, {{2, 342, 0xffff00}}},
        {"unknown balloon", 7, -1, -1, 0, 0, {{2, 342, Black}}},
    };
    for (const SceneCase& c : cases) {
        SCOPED_TRACE(c.what);
        ClearScreen();
        DrawStoryScene(c.balloon, c.assistant, c.professor, c.guest, c.guestPose);
        for (const Probe& p : c.probes)
            EXPECT_EQ(Pixel(p.x, p.y), p.colour) << "at " << p.x << "," << p.y;
    }
    // The guest is drawn after the figures, so where they overlap the guest shows.
    ClearScreen();
    imgM102B[0] = TestImage(dir, "wide.png", 400, 20, [](int, int) { return 0x777777ffu; });
    DrawStoryScene(0, 0, 0, 2, 0);
    EXPECT_EQ(Pixel(302, 100), 0x777777u);
}

// Pages turn once every ten passes while a key is held; a scene change runs its 64 frames
// inside one pass and the next page of the same block of twenty follows in that pass.
TEST_F(StoryScene, PrologueTurnsPagesAndChangesScenes) {
    PlayMusicFile("media\\tam-n14.mid", PlayLoop); // as the title starts it
    TurnTo(62);
    Pass();
    EXPECT_EQ(gSession.screenState, ScreenSetup);

    auto passesOn = [&](int step) {
        return std::count(stepsAfterPass.begin(), stepsAfterPass.end(), step);
    };
    EXPECT_EQ(passesOn(2), 9); // the title left inputWait at 10
    EXPECT_EQ(passesOn(3), 10);
    EXPECT_EQ(passesOn(4), 10);

    std::vector<std::string> loads;
    for (const std::string& line : Trace("load"))
        if (line.find("story-") != std::string::npos)
            loads.push_back(line.substr(line.find(' ') + 1));
    EXPECT_EQ(loads, (std::vector<std::string>{"load media/story-02.jpg", "load media/story-03.jpg",
                                               "load media/story-04.jpg", "load media/story-05.jpg",
                                               "load media/story-06.jpg", "load media/story-07.jpg",
                                               "load media/story-08.jpg"}));
    EXPECT_EQ(Trace("flip").size(), 7u * 64 + 32);

    // Only the hall changes the tune: stop, new background, then the new tune.
    std::vector<std::string> music;
    for (const std::string& line : Trace()) {
        std::string event = line.substr(line.find(' ') + 1);
        if (event.rfind("music", 0) == 0 || event.find("story-06") != std::string::npos)
            music.push_back(event);
    }
    EXPECT_EQ(music,
              (std::vector<std::string>{"music media/tam-n14.mid", "music-stop",
                                        "load media/story-06.jpg", "music media/tamco05.mid"}));

    // The opponent's turn of round 1.
    EXPECT_GE(gStory.opponentScore, 50);
    EXPECT_LE(gStory.opponentScore, 58);
    EXPECT_EQ(gStory.matchResult, 0);
    EXPECT_EQ(gStory.storyShortcutStep, 52);
    EXPECT_EQ(gRecords.storyResult, StoryLostRound1);
    EXPECT_EQ(storyrig::CountOf(Trace("sound"), "sndSoft003"), 1);
    // One page-turn tick for every step from 2 to 61 but the eight that advance by themselves.
    EXPECT_EQ(storyrig::CountOf(Trace("sound"), "sndCursor31"), 60 - 8);
    EXPECT_EQ(Brightness(), 255); // the hand-off puts it back for the setup screen
}

// After 5 -> 6 the page of step 6 is drawn in the same pass as the fade; after 19 -> 20 the
// page of step 20 waits for the next pass. Both pages show the assistant's balloon.
TEST_F(StoryScene, SameBlockPageFollowsTheFade) {
    const struct {
        int scene;
        bool balloonShown;
    } cases[] = {{5, true}, {19, false}};
    SetBrightness(248, 248, 248);
    DrawImage(0, 340, imgBalloon3, 1);
    const uint32_t balloonAt248 = Pixel(2, 342);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        gStory.storyStep = c.scene;
        gSession.inputWait = 5;
        Pass();
        EXPECT_EQ(gStory.storyStep, c.scene + 1);
        EXPECT_EQ(Pixel(2, 342) == balloonAt248, c.balloonShown);
        EXPECT_EQ(Brightness(), 248); // the page stays at the last fade-in level
        EXPECT_EQ(gSession.inputWait, 4);
    }
}

TEST_F(StoryScene, HandOffFadesToBlackAndRestoresTheBrightness) {
    imgStoryBack = TestImage(dir, "white.png", 640, 480, [](int, int) { return 0xffffffffu; });
    gStory.storyStep = 62;
    gSession.inputWait = 10;
    Pass();
    EXPECT_EQ(gSession.screenState, ScreenSetup);
    EXPECT_EQ(gStory.storyStep, 62);
    EXPECT_EQ(Brightness(), 255);
    EXPECT_EQ(Trace("flip").size(), 32u);
    // The last nested frame is black: 255 - 16 * 31 is clamped to 0.
    EXPECT_EQ(Pixel(320, 240), Black);
}

TEST_F(StoryScene, SemifinalHandOffPinsRAndF) {
    const struct {
        int step;
        int r, f;
    } cases[] = {{109, 1, 1}, {83, 4, 5}, {135, 4, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        gSetup.paramLevel[1] = 4;
        gSetup.paramLevel[3] = 5;
        gSession.screenState = ScreenStory;
        gStory.storyStep = c.step;
        gSession.inputWait = 10;
        Pass();
        EXPECT_EQ(gSession.screenState, ScreenSetup);
        EXPECT_EQ(gSetup.paramLevel[1], c.r);
        EXPECT_EQ(gSetup.paramLevel[3], c.f);
    }
}

} // namespace
