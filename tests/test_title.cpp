// SPDX-License-Identifier: MIT
// Title menu: cursor, blink, entries and the story's confirmation box.
#include "support/screen_rig.h"
#include "support/test_support.h"

#include "app/main_loop.h"
#include "base/assets.h"
#include "base/language.h"
#include "base/session_state.h"
#include "platform/platform.h"
#include "platform/platform_control.h"
#include "round/round_state.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Finds a part of a line, because the captured texts carry position, size and colour in front of
// the words.
bool Contains(const std::vector<std::string>& lines, const std::string& part) {
    for (const std::string& l : lines)
        if (l.find(part) != std::string::npos) return true;
    return false;
}

// The fixed lines of the confirmation box. Finding them among the captured texts is how the tests
// tell that the box is open.
const char* const BoxLines[] = {"【注意】コンテニューは３回まで【注意】",
                                "難易度「やや高め」、クリアに「約２０分」の時間が必要です"};

} // namespace

// The menu rows are 35 apart, from 250 to 390. A move sets the wait to 6, so a held key moves
// again six passes later: down at 0, 6, 12 and 18 goes from 250 to 390. At either end the wait
// runs down to 0 and stays there, so the opposite key acts at once, as in pass 31.
TEST(TitleMenu, CursorRepeatsEverySixPassesAndStopsSilentlyAtBothEnds) {
    GameRun run;
    struct Expect {
        unsigned pass;
        int y, wait;
    } cases[] = {
        {0, 285, 6},  {5, 285, 1},  {6, 320, 6},  {18, 390, 6}, {24, 390, 0}, {30, 390, 0},
        {31, 355, 6}, {36, 355, 1}, {37, 320, 6}, {49, 250, 6}, {55, 250, 0}, {60, 250, 0},
    };
    std::vector<unsigned> passes;
    for (const Expect& e : cases) passes.push_back(e.pass);
    // Passes count from 0, so 61 of them are needed to reach pass 60, the last one checked.
    run.Go("0-30 D\n31-60 U\n", 61, passes);
    for (const Expect& e : cases) {
        zt::Json d = run.Dump(e.pass);
        EXPECT_EQ(d["menuCursorY"].Int(), e.y) << "pass " << e.pass;
        EXPECT_EQ(d["inputWait"].Int(), e.wait) << "pass " << e.pass;
        EXPECT_EQ(d["screenState"].Int(), ScreenTitle);
    }
    EXPECT_TRUE(run.Events("sound").empty());
}

// Down at passes 0, 6, 12 and 18 brings the cursor to the speed row. The last move's wait of 6
// holds the right key back until pass 24; each toggle then sets a wait of 10, which gives 34 and
// 44. Passes 23 and 33 show the value just before a change.
TEST(TitleMenu, DrawSpeedTogglesOncePerTenPasses) {
    GameRun run;
    run.Go("0-18 D\n19-45 R\n", 46, {23, 24, 33, 34, 44}, {24, 25});
    int expected[][2] = {{23, 2}, {24, 1}, {33, 1}, {34, 2}, {44, 1}};
    for (auto& e : expected) EXPECT_EQ(run.Dump(e[0])["drawSpeed"].Int(), e[1]) << "pass " << e[0];
    EXPECT_EQ(run.Events("sound"), (std::vector<std::string>{"24 sound media/cursor12.wav",
                                                             "34 sound media/cursor12.wav",
                                                             "44 sound media/cursor12.wav"}));
    // The label is drawn before the input, so it changes from the next pass on.
    EXPECT_TRUE(Contains(run.Texts(24), "236 390 24 230 230 230 描画速度　通常"));
    EXPECT_TRUE(Contains(run.Texts(25), "236 390 24 230 230 230 描画速度　高速"));
}

// The cursor starts on score attack, and each down press six passes apart moves one row, so
// research is reached after two moves and ranking after three. The choice falls on the first pass
// where the wait has run out.
TEST(TitleMenu, EntriesHandOverWithTheirValues) {
    struct Case {
        const char* entry;
        const char* keys; // left chooses like right
        unsigned pass;    // the pass that chooses
        int state, page;
        const char* sound;
        bool waits100;
    } cases[] = {
        {"score attack", "0 L\n", 0, ScreenSetup, 0, "decide9.wav", false},
        {"research", "0 D\n6 D\n12 R\n", 12, ScreenResearch, 48, "decide9.wav", false},
        {"ranking", "0 D\n6 D\n12 D\n18 L\n", 18, ScreenRanking, 1, "decide9.wav", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        GameRun run;
        run.Go(c.keys, c.pass + 1, {c.pass});
        zt::Json d = run.Dump(c.pass);
        EXPECT_EQ(d["screenState"].Int(), c.state);
        EXPECT_EQ(d["screenPage"].Int(), c.page);
        EXPECT_EQ(d["inputWait"].Int(), 10);
        EXPECT_EQ(d["music"].text, "media/tamsp12.mid"); // the title tune plays on
        EXPECT_EQ(run.Events("sound"),
                  std::vector<std::string>{std::to_string(c.pass) + " sound media/" + c.sound});
        // The list stays empty for entries without a wait, so an unexpected delay fails as surely
        // as a missing one.
        std::vector<std::string> delays;
        if (c.waits100) delays.push_back(std::to_string(c.pass) + " delay 100");
        EXPECT_EQ(run.Events("delay"), delays);
    }
}

// Pass 0 moves to the story row and pass 6 opens the box with a wait of 10, so pass 16 is the
// first that takes another key. An open box is marked by story step 1, a closed one by 0.
TEST(TitleMenu, StoryBoxClosesWithUpDownLeftAndStartsWithRight) {
    for (const char* key : {"U", "D", "L", "R"}) {
        SCOPED_TRACE(key);
        GameRun run;
        run.Go(std::string("0 D\n6 R\n16 ") + key + "\n", 17, {6, 15, 16}, {6, 15, 16});
        zt::Json opened = run.Dump(6);
        EXPECT_EQ(opened["storyStep"].Int(), 1);
        EXPECT_EQ(opened["inputWait"].Int(), 10);
        EXPECT_EQ(run.Dump(15)["storyStep"].Int(), 1);
        for (unsigned pass : {6u, 15u}) {
            // The box must be on screen in the very pass that opens it and still in the last pass
            // before a key counts.
            std::vector<std::string> t = run.Texts(pass);
            for (const char* line : BoxLines) EXPECT_TRUE(Contains(t, line)) << "pass " << pass;
            EXPECT_TRUE(Contains(t, "（挑戦するなら）→キー")) << "pass " << pass;
        }
        // The box is gone from the pass that closes it.
        EXPECT_FALSE(Contains(run.Texts(16), BoxLines[0]));

        zt::Json d = run.Dump(16);
        std::vector<std::string> at16;
        // A position of 0 makes rfind a test for a prefix, and the space keeps pass 16 apart from
        // 160 and the like.
        for (const std::string& l : zt::TraceLines(run.dir / "trace"))
            if (l.rfind("16 ", 0) == 0) at16.push_back(l);
        EXPECT_EQ(run.Events("sound").front(), "6 sound media/cursor31.wav");
        if (std::string(key) == "R") {
            EXPECT_EQ(d["screenState"].Int(), ScreenStory);
            EXPECT_EQ(d["storyStep"].Int(), 2);
            EXPECT_EQ(d["screenPage"].Int(), 0);
            EXPECT_EQ(d["inputWait"].Int(), 10);
            EXPECT_EQ(d["continuesLeft"].Int(), 3);
            EXPECT_EQ(d["storyTotal"].Int(), 0);
            // The order matters to the player: the title tune stops, the sound and the story's
            // tune start, and only then comes the 800 ms pause, so the pause is not silent.
            EXPECT_EQ(at16,
                      (std::vector<std::string>{"16 music-stop", "16 sound media/decide9.wav",
                                                "16 music media/tam-n14.mid", "16 delay 800"}));
        } else {
            EXPECT_EQ(d["screenState"].Int(), ScreenTitle);
            EXPECT_EQ(d["storyStep"].Int(), 0);
            EXPECT_EQ(d["menuCursorY"].Int(), 285);
            // Up and down set the wait of a cursor move, left that of a choice. The cursor itself
            // stays on 285, so the key that closes the box does not move the menu as well.
            EXPECT_EQ(d["inputWait"].Int(), std::string(key) == "L" ? 10 : 6);
            EXPECT_TRUE(at16.empty()); // closing is silent
        }
    }
}

using TitleInProcess = InProcess;

// With a nonzero shortcut step the box offers the shortcut, and right starts the story there
// instead of at step 2. Continues and total begin afresh, as in a normal start.
TEST_F(TitleInProcess, CheckpointStartsTheStoryAtItsStep) {
    ResetRound();
    gSession.screenState = ScreenTitle;
    gSession.menuCursorY = 285;
    gSession.storyStep = 1;
    gSession.storyShortcutStep = 37;
    gSession.inputWait = 0;
    // No key is set for this frame; it only draws the box. The wait is already 0, so the right key
    // in the next frame is taken at once.
    RunScreen(ScreenTitle);
    EXPECT_TRUE(Contains(Texts(), "（ショートカットSTART）→キー"));

    PlatformSetKeys(PadRight, false);
    RunScreen(ScreenTitle);
    EXPECT_EQ(gSession.screenState, ScreenStory);
    EXPECT_EQ(gSession.storyStep, 37);
    EXPECT_EQ(gSession.continuesLeft, 3);
    EXPECT_EQ(gSession.storyTotal, 0);
    EXPECT_EQ(gSession.inputWait, 10);
    // A start in mid-story needs that step's own tune and background, and the picture is loaded
    // before the pause.
    EXPECT_EQ(Events(), (std::vector<std::string>{"music-stop", "sound media/decide9.wav",
                                                  "music media/tamco05.mid",
                                                  "load media/story-08.jpg", "delay 800"}));
    // These globals outlive the test; a shortcut left behind would change what the box offers.
    gSession.storyShortcutStep = 0;
    gSession.storyStep = 0;
}

// Only a stored 1 counts as fast and toggles to 2. Any other number, even 0 or a negative one,
// shows as normal and toggles to 1, so an odd stored value is put right by the first press.
TEST_F(TitleInProcess, AnyStoredDrawSpeedButFastShowsNormalAndTogglesToFast) {
    struct Case {
        int before;
        const char* label;
        int after;
    } cases[] = {{0, "描画速度　通常", 1},
                 {1, "描画速度　高速", 2},
                 {2, "描画速度　通常", 1},
                 {3, "描画速度　通常", 1},
                 {-4, "描画速度　通常", 1}};
    for (const Case& c : cases) {
        gSession.screenState = ScreenTitle;
        gSession.storyStep = 0;
        gSession.menuCursorY = 390;
        gSession.drawSpeed = c.before;
        // A wait of 1 runs out within this pass, so the key is taken in it.
        gSession.inputWait = 1;
        PlatformSetKeys(PadRight, false);
        RunScreen(ScreenTitle);
        EXPECT_EQ(gSession.drawSpeed, c.after) << c.before;
        // The label is drawn before the key is handled, so it shows the stored value and not the
        // new one.
        EXPECT_TRUE(Contains(Texts(), c.label)) << c.before;
        EXPECT_EQ(gSession.inputWait, 10);
    }
    // The cases leave 1 behind; 2 is the normal speed.
    gSession.drawSpeed = 2;
}

// The blink step is the counter modulo 20, halved: 19 gives 9 and 20 starts again at 0. The
// largest unsigned value leaves 15 and gives 7; read as signed it would be -1 and give 0.
TEST_F(TitleInProcess, HighlightBlinksOnTheUnsignedCounter) {
    struct Case {
        unsigned frame;
        int r; // the blink step
    } cases[] = {{0, 0}, {1, 0}, {2, 1}, {19, 9}, {20, 0}, {4294967295u, 7}};
    for (const Case& c : cases) {
        gSession.screenState = ScreenTitle;
        gSession.storyStep = 0;
        gSession.menuCursorY = 320;
        gSession.inputWait = 5;
        gSession.frameCounter = c.frame;
        RunScreen(ScreenTitle);
        // Red rises and green falls by 10 a step while blue stays at 200. Step 7 gives 220, 130,
        // 200.
        uint32_t want = (uint32_t)(150 + 10 * c.r) << 16 | (uint32_t)(200 - 10 * c.r) << 8 | 200;
        const uint32_t* px = PlatformBackBuffer();
        // One point above the cursor's y and one near the bottom of its row, in different columns,
        // so that the upper and the lower part of the highlight must both have the colour.
        EXPECT_EQ(px[(320 - 2) * ScreenWidth + 220] & 0xFFFFFF, want) << "frame " << c.frame;
        EXPECT_EQ(px[(320 + 32 - 1) * ScreenWidth + 300] & 0xFFFFFF, want) << "frame " << c.frame;
    }
    gSession.frameCounter = 0;
}

// Story step 1 opens the confirmation box, so its long lines are measured together with the
// menu's. The step is put back before the checks, so a failure does not leave the box open.
TEST_F(TitleInProcess, EveryTextFitsTheScreen) {
    gSession.screenState = ScreenTitle;
    gSession.menuCursorY = 285;
    gSession.storyStep = 1;
    gSession.inputWait = 5;
    RunScreen(ScreenTitle);
    gSession.storyStep = 0;
    std::vector<std::string> lines = Texts();
    for (const std::string& l : lines) {
        std::istringstream in(l);
        int x, y, size, r, g, b;
        in >> x >> y >> size >> r >> g >> b;
        std::string text;
        std::getline(in, text);
        // Reading the six numbers leaves the separating space in front of the words; it must go,
        // or it would be measured too.
        text = text.substr(1);
        // The capture gives the size, not the font handle. Sizes other than 12 and 18 are measured
        // with the 24 font.
        int font = size == 12 ? font12 : size == 18 ? font18 : font24;
        int w = MeasureTextWithFont(font, "%s", text.c_str());
        // A width of 0 would pass the right-edge check for nothing, so it is ruled out first.
        EXPECT_GT(w, 0) << l;
        EXPECT_GE(x, 0) << l;
        EXPECT_LE(x + w, ScreenWidth) << l;
        EXPECT_LE(y + size, ScreenHeight) << l;
    }
}

// With the cursor on the lowest row, the highlight reaches down to 390 + 32 = 422. The help line,
// 12 high, must start below that and end by 461.
TEST_F(TitleInProcess, HelpLineSitsBelowTheMenuAndClearOfTheCopyright) {
    gSession.screenState = ScreenTitle;
    gSession.storyStep = 0;
    gSession.menuCursorY = 390; // the lowest frame
    gSession.inputWait = 5;
    RunScreen(ScreenTitle);
    int found = 0;
    for (const std::string& l : Texts()) {
        std::istringstream in(l);
        int x, y, size, r, g, b;
        in >> x >> y >> size >> r >> g >> b;
        std::string text;
        std::getline(in, text);
        // The compared text keeps the space left over from the numbers; the measuring below skips
        // it with + 1.
        if (text != " F1: 操作説明・設定 / Controls") continue;
        ++found;
        int w = MeasureTextWithFont(font12, "%s", text.c_str() + 1);
        EXPECT_EQ(size, 12);
        EXPECT_GT(y, 390 + 32);                // under the lowest menu frame
        EXPECT_LE(y + size, 461);              // above the copyright line
        EXPECT_EQ(x, ScreenWidth / 2 - w / 2); // centred, between the two characters
        EXPECT_LT(w, 200);
    }
    // All checks sit behind the text match, so without this count a missing help line would pass
    // unnoticed.
    EXPECT_EQ(found, 1);
}

// The copyright line sits centred under the help line, between the two characters: at the
// bottom right it lay over the assistant's legs (her picture starts at x 440).
TEST_F(TitleInProcess, CopyrightLineIsClearOfTheCharacters) {
    // The line is found by a part of its text that both languages contain, so one loop can hold
    // both versions to the same limits.
    for (Language language : {LanguageJapanese, LanguageEnglish}) {
        gLanguage = language;
        gSession.screenState = ScreenTitle;
        gSession.storyStep = 0;
        gSession.menuCursorY = 250;
        gSession.inputWait = 5;
        RunScreen(ScreenTitle);
        int found = 0;
        for (const std::string& l : Texts()) {
            std::istringstream in(l);
            int x, y, size, r, g, b;
            in >> x >> y >> size >> r >> g >> b;
            std::string text;
            std::getline(in, text);
            if (text.find("Zentaris Project") == std::string::npos) continue;
            ++found;
            const int w = MeasureTextWithFont(font12, "%s", text.c_str() + 1);
            EXPECT_EQ(x, ScreenWidth / 2 - w / 2);
            EXPECT_LE(x + w, 440);
            EXPECT_GE(y, 443 + 12); // under the help line
            EXPECT_LE(y + size, ScreenHeight);
        }
        EXPECT_EQ(found, 1);
    }
    // The language is global; later tests look for Japanese words.
    gLanguage = LanguageJapanese;
}
