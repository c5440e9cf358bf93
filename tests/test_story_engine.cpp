// SPDX-License-Identifier: MIT
// The story screen in-process: picture composition, page turning, scene changes, matches,
// the retry panel, the award and the ending.
#include "support/story_rig.h"

#include "base/session_state.h"
#include "base/setup_state.h"
#include "base/story_steps.h"
#include "records/records_state.h"
#include "round/round_state.h"
#include "story/story_picture.h"
#include "story/story_script.h"
#include "story/story_state.h"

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
    ScenePicture picture;
    std::vector<Probe> probes;
};

TEST_F(StoryScene, FiguresTakeTheirPosesAtTheirAnchors) {
    const SceneCase cases[] = {
        {"assistant plain",
         {NoBalloon, Face(), Absent},
         {{302, 102, Red}, {315, 102, Blue}, {302, 92, Red}}},
        {"assistant overlay 3",
         {NoBalloon, Face(AssistantDelighted), Absent},
         {{302, 92, SlotColour(3)}, {315, 92, Blue}}},
        {"assistant mirrored",
         {NoBalloon, Turned(), Absent},
         {{302, 102, Blue}, {315, 102, Red}, {302, 92, Blue}}},
        {"assistant mirrored overlay 3",
         {NoBalloon, Turned(AssistantDelighted), Absent},
         {{315, 92, SlotColour(3)}, {302, 92, Blue}}},
        {"assistant hidden", {NoBalloon, Absent, Absent}, {{302, 102, Black}, {315, 92, Black}}},
        {"assistant hidden whatever its pose",
         {NoBalloon, {false, true, AssistantDelighted}, Absent},
         {{302, 102, Black}, {315, 92, Black}}},
        {"professor overlay 6",
         {NoBalloon, Absent, Face(ProfessorPondering)},
         {{452, 52, SlotColour(6)}, {465, 52, Blue}, {452, 65, Red}}},
        {"professor mirrored steps left",
         {NoBalloon, Absent, Turned()},
         {{402, 62, Blue}, {415, 62, Red}, {452, 62, Black}}},
        {"professor mirrored overlay 6",
         {NoBalloon, Absent, Turned(ProfessorPondering)},
         {{415, 52, SlotColour(6)}, {402, 52, Blue}}},
        {"guest 1 base",
         {NoBalloon, Absent, Absent, SemifinalPlain},
         {{-10 + 59, 24 + 59, 0x101010}, {-10 + 60, 24 + 60, Black}}},
        {"guest 1 overlay 3",
         {NoBalloon, Absent, Absent, SemifinalFlustered},
         {{-10 + 55, 24 + 55, SlotColour(3)}, {-10 + 45, 24 + 45, 0x101010}}},
        {"guest 2",
         {NoBalloon, Absent, Absent, Round1Crying},
         {{55, 98 + 55, SlotColour(2)}, {0, 98, 0x202020}, {0, 97, Black}}},
        {"guest 3",
         {NoBalloon, Absent, Absent, Round2Teasing},
         {{-20 + 55, 118 + 55, SlotColour(1)}, {25, 163, 0x303030}, {40, 178, Black}}},
        {"guest 4",
         {NoBalloon, Absent, Absent, FinalPlain},
         {{29, 64, 0x404040}, {30, 64, Black}, {0, 63, Black}}},
        {"guest 5",
         {NoBalloon, Absent, Absent, HostElated},
         {{-10 + 55, 32 + 55, SlotColour(2)}, {50, 32, Black}, {49, 32, 0x505050}}},
        {"guest covers the assistant",
         {NoBalloon, Face(), Absent, Round1Plain},
         {{302, 102, Red}, {0, 98, 0x202020}}},
        {"left balloon", {BalloonLeft, Absent, Absent}, {{2, 342, Red}, {15, 342, Blue}}},
        {"professor's balloon is mirrored",
         {BalloonProfessor, Absent, Absent},
         {{2, 342, Blue}, {15, 342, Red}}},
        {"assistant's balloon", {BalloonAssistant, Absent, Absent}, {{2, 342, 0xffff00}}},
        {"no balloon", {NoBalloon, Absent, Absent}, {{2, 342, Black}}},
    };
    for (const SceneCase& c : cases) {
        SCOPED_TRACE(c.what);
        ClearScreen();
        DrawStoryScene(c.picture);
        for (const Probe& p : c.probes)
            EXPECT_EQ(Pixel(p.x, p.y), p.colour) << "at " << p.x << "," << p.y;
    }
    // The guest is drawn after the figures, so where they overlap the guest shows.
    ClearScreen();
    imgM102B[0] = TestImage(dir, "wide.png", 400, 20, [](int, int) { return 0x777777ffu; });
    DrawStoryScene({NoBalloon, Face(), Face(), Round1Plain});
    EXPECT_EQ(Pixel(302, 100), 0x777777u);
}

// Pages turn once every ten passes while a key is held; a scene change runs its 64 frames
// inside one pass and the next page of the same block of twenty follows in that pass.
TEST_F(StoryScene, PrologueTurnsPagesAndChangesScenes) {
    PlayMusicFile("media\\tam-n14.mid", PlayLoop); // as the title starts it
    TurnTo(Round1HandOffStep);
    Pass();
    EXPECT_EQ(gSession.screenState, ScreenSetup);

    auto passesOn = [&](int step) {
        return std::count(stepsAfterPass.begin(), stepsAfterPass.end(), step);
    };
    EXPECT_EQ(passesOn(2), 9); // the title left inputWait at 10
    EXPECT_EQ(passesOn(3), 10);
    EXPECT_EQ(passesOn(4), 10);

    // The script's backgrounds in its order, each scene change 64 nested frames and the
    // hand-off 32.
    std::vector<std::string> loads, expectedLoads;
    for (const std::string& line : Trace("load"))
        if (line.find("story-") != std::string::npos)
            loads.push_back(line.substr(line.find(' ') + 1));
    int automatic = 0;
    for (int step = PrologueStep; step < Round1HandOffStep; ++step) {
        const ScriptStep* s = FindScriptStep(step, 0, 0);
        automatic += storyrig::IsAutomatic(*s);
        if (s->kind == StepSceneChange)
            expectedLoads.push_back("load " + storyrig::GameName(s->background));
    }
    ASSERT_FALSE(expectedLoads.empty());
    EXPECT_EQ(loads, expectedLoads);
    EXPECT_EQ(Trace("flip").size(), expectedLoads.size() * 64 + 32);

    // A scene change with a tune: stop, new background, then the new tune.
    std::vector<std::string> music, expectedMusic = {"music media/tam-n14.mid"};
    for (const std::string& line : Trace()) {
        std::string event = line.substr(line.find(' ') + 1);
        if (event.rfind("music", 0) == 0 || event.rfind("load media/story", 0) == 0)
            music.push_back(event);
    }
    for (const std::string& event : storyrig::SceneEvents(PrologueStep, Round1HandOffStep))
        expectedMusic.push_back(event);
    EXPECT_EQ(music, expectedMusic);

    // The opponent's turn of round 1.
    EXPECT_GE(gStory.opponentScore, 50);
    EXPECT_LE(gStory.opponentScore, 58);
    EXPECT_EQ(gStory.matchResult, 0);
    EXPECT_EQ(gSession.storyShortcutStep, Round1ResumeStep);
    EXPECT_EQ(gRecords.storyResult, StoryLostRound1);
    EXPECT_EQ(storyrig::CountOf(Trace("sound"), "sndSoft003"), 1);
    // One page-turn tick for every step before the hand-off but those that advance by
    // themselves.
    EXPECT_EQ(storyrig::CountOf(Trace("sound"), "sndCursor31"),
              Round1HandOffStep - PrologueStep - automatic);
    EXPECT_EQ(Brightness(), 255); // the hand-off puts it back for the setup screen
}

// After a scene change whose next step lies in the same block of twenty the next page is
// drawn in the same pass as the fade; otherwise it waits for the next pass. Both pages
// show the assistant's balloon.
TEST_F(StoryScene, SameBlockPageFollowsTheFade) {
    struct Case {
        int scene;
        bool balloonShown;
    };
    std::vector<Case> cases;
    for (bool sameBlock : {true, false})
        for (const ScriptStep* s : storyrig::AllRows()) {
            const ScriptStep* next = FindScriptStep(s->step + 1, 0, 0);
            if (s->kind == StepSceneChange && next->picture.balloon == BalloonAssistant &&
                ((s->step + 1) % 20 != 0) == sameBlock) {
                cases.push_back({s->step, sameBlock});
                break;
            }
        }
    ASSERT_EQ(cases.size(), 2u);
    SetBrightness(248, 248, 248);
    DrawImage(0, 340, imgBalloon3, 1);
    const uint32_t balloonAt248 = Pixel(2, 342);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        gSession.storyStep = c.scene;
        gSession.inputWait = 5;
        Pass();
        EXPECT_EQ(gSession.storyStep, c.scene + 1);
        EXPECT_EQ(Pixel(2, 342) == balloonAt248, c.balloonShown);
        EXPECT_EQ(Brightness(), 248); // the page stays at the last fade-in level
        EXPECT_EQ(gSession.inputWait, 4);
    }
}

TEST_F(StoryScene, HandOffFadesToBlackAndRestoresTheBrightness) {
    imgStoryBack = TestImage(dir, "white.png", 640, 480, [](int, int) { return 0xffffffffu; });
    gSession.storyStep = Round1HandOffStep;
    gSession.inputWait = 10;
    Pass();
    EXPECT_EQ(gSession.screenState, ScreenSetup);
    EXPECT_EQ(gSession.storyStep, Round1HandOffStep);
    EXPECT_EQ(Brightness(), 255);
    EXPECT_EQ(Trace("flip").size(), 32u);
    // The last nested frame is black: 255 - 16 * 31 is clamped to 0.
    EXPECT_EQ(Pixel(320, 240), Black);
}

TEST_F(StoryScene, SemifinalHandOffPinsRAndF) {
    for (const StoryMatch& m : storyMatches) {
        SCOPED_TRACE(m.handOffStep);
        const bool pinned = m.handOffStep == SemifinalHandOffStep;
        gSetup.paramLevel[1] = 4;
        gSetup.paramLevel[3] = 5;
        gSession.screenState = ScreenStory;
        gSession.storyStep = m.handOffStep;
        gSession.inputWait = 10;
        Pass();
        EXPECT_EQ(gSession.screenState, ScreenSetup);
        EXPECT_EQ(gSetup.paramLevel[1], pinned ? 1 : 4);
        EXPECT_EQ(gSetup.paramLevel[3], pinned ? 1 : 5);
    }
}

// A scene change releases the background it replaces, whoever loaded it: however many
// scene changes, the story holds one background.
TEST_F(StoryScene, SceneChangeReleasesTheBackgroundItReplaces) {
    for (const ScriptStep* s : storyrig::AllRows()) {
        if (s->kind != StepSceneChange) continue;
        SCOPED_TRACE(s->step);
        int previous = LoadImage("media\\story-08.jpg"); // as the title's checkpoint start does
        ASSERT_GT(previous, 0);
        imgStoryBack = previous;
        const size_t before = PlatformImageBytes();
        gSession.storyStep = s->step;
        gSession.inputWait = 10;
        Pass();
        int w = 0, h = 0;
        EXPECT_EQ(GetImageSize(previous, &w, &h), -1);
        EXPECT_EQ(GetImageSize(imgStoryBack, &w, &h), 0);
        EXPECT_EQ(w, ScreenWidth);
        EXPECT_EQ(PlatformImageBytes(), before);
    }
}

// Snapshot of every subsystem's state, byte for byte.
struct StateBytes {
    std::vector<unsigned char> bytes;
    template <typename T> void Add(const T& part) {
        const unsigned char* p = reinterpret_cast<const unsigned char*>(&part);
        bytes.insert(bytes.end(), p, p + sizeof part);
    }
    static StateBytes Now() {
        StateBytes s;
        s.Add(gStory);
        s.Add(gSession);
        s.Add(gRecords);
        s.Add(gSetup);
        s.Add(gRound);
        return s;
    }
};

// The pass's draw pieces change no state and no brightness, on every row of the script and
// on the defeat pages whichever key the retry panel takes and wherever its fade stands.
TEST_F(StoryScene, DrawPiecesChangeNothing) {
    struct Piece {
        void (*run)();
        bool draws;
    };
    // One pass, in the order the main loop's screen table runs it.
    const Piece pass[] = {
        {UpdateStoryStart, false}, {DrawStoryCue, true},     {UpdateStoryCue, false},
        {DrawStoryPage, true},     {UpdateStoryPage, false}, {DrawRetryRule, true},
        {UpdateRetryFade, false},  {DrawDefeatTips, true},   {UpdateStoryEnd, false},
    };
    const std::vector<int> totals = storyrig::AwardTotals();
    for (const ScriptStep* row : storyrig::AllRows())
        for (int wait : {0, 1003, 1000})
            for (int keys : {PadLeft, PadRight}) {
                if (row->kind != StepDefeat && (wait || keys == PadRight)) continue;
                // A match result and award total that choose this row.
                int result = -2, total = 0;
                for (int r : {-1, 0, 1})
                    for (int t : totals)
                        if (result == -2 && FindScriptStep(row->step, r, t) == row) {
                            result = r;
                            total = t;
                        }
                SCOPED_TRACE("step " + std::to_string(row->step) + " result " +
                             std::to_string(result) + " wait " + std::to_string(wait));
                gSession.screenState = ScreenStory;
                gSession.storyStep = row->step;
                gStory.matchResult = result;
                gSession.storyTotal = total;
                gSession.continuesLeft = keys == PadLeft ? 2 : 0;
                gSession.storyShortcutStep = Round1ResumeStep;
                gSession.inputWait = wait;
                SetBrightness(255, 255, 255);
                PlatformSetKeys(keys, false);
                ClearScreen();
                PlatformSetHandlerPhase(true);
                for (const Piece& piece : pass) {
                    StateBytes before = StateBytes::Now();
                    int level = Brightness();
                    piece.run();
                    if (!piece.draws) continue;
                    EXPECT_TRUE(before.bytes == StateBytes::Now().bytes);
                    EXPECT_EQ(Brightness(), level);
                }
                PlatformSetHandlerPhase(false);
                FlipScreen();
            }
    PlatformSetKeys(0, false);
}

} // namespace
