// SPDX-License-Identifier: MIT
// The real window: where the picture goes at each scaling, and under Xvfb with xdotool,
// taps shorter than a frame counting once, the settings it saves, the scaling and the
// window's smallest size; in this process, its keys, and taps that come while a menu is not
// reading the keys.
#include "support/install_rig.h"
#include "support/test_support.h"
#include "support/window_rig.h"

#include "app/main_loop.h"
#include "app/pause.h"
#include "app/pause_state.h"
#include "app/title_screen.h"
#include "base/assets.h"
#include "base/session_state.h"
#include "platform/platform.h"
#include "platform/platform_control.h"
#include "platform/platform_internal.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using zt::RunCommand;

TEST(WindowScaling, ThePictureFitsWholeOrSmooth) {
    struct Case {
        int outW, outH;
        bool whole;
        plat::PictureBox box;
    } cases[] = {
        {640, 480, false, {0, 0, 640, 480}},       {640, 480, true, {0, 0, 640, 480}},
        {1280, 960, true, {0, 0, 1280, 960}},      {1000, 700, false, {33, 0, 933, 700}},
        {1000, 700, true, {180, 110, 640, 480}},   {1920, 1080, true, {320, 60, 1280, 960}},
        {1920, 1080, false, {240, 0, 1440, 1080}}, {800, 1000, false, {0, 200, 800, 600}},
        {320, 240, true, {0, 0, 320, 240}}, // below 1x there is no whole multiple
        {639, 480, true, {0, 0, 639, 479}},
    };
    for (const Case& c : cases) {
        plat::PictureBox b = plat::FitPicture(c.outW, c.outH, c.whole);
        EXPECT_EQ(std::vector<int>({b.x, b.y, b.w, b.h}),
                  std::vector<int>({c.box.x, c.box.y, c.box.w, c.box.h}))
            << c.outW << "x" << c.outH << (c.whole ? " whole" : " smooth");
    }
}

// One pixel of the window as (r, g, b), read through the X server.
std::vector<int> Pixel(const std::string& display, const std::string& window, int x, int y) {
    zt::CommandResult r =
        RunCommand({"import", "-window", window, "-crop",
                    "1x1+" + std::to_string(x) + "+" + std::to_string(y), "-depth", "8", "txt:-"},
                   {"DISPLAY=" + display});
    size_t at = r.out.find(": (");
    int red = -1, green = -1, blue = -1;
    if (at != std::string::npos) sscanf(r.out.c_str() + at, ": (%d,%d,%d", &red, &green, &blue);
    return {red, green, blue};
}

bool WaitFor(const std::function<bool()>& done, double seconds) {
    for (int i = 0; i < seconds * 20; ++i) {
        if (done()) return true;
        usleep(50000);
    }
    return done();
}

std::string Setting(const std::string& file, const std::string& key) {
    std::string text = zt::ReadFile(file), line = key + " = ";
    size_t at = text.find(line);
    return at == std::string::npos
               ? ""
               : text.substr(at + line.size(), text.find('\n', at) - at - line.size());
}

// A copy of the game in a folder that looks like a build tree, so its records and settings
// go there, started on a private X display.
class WindowInput : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* tool : {"Xvfb", "xdotool", "import", "xprop"})
            if (!zt::OnPath(tool)) GTEST_SKIP() << tool << " is not installed";
        ZT_SKIP_WITHOUT_MEDIA();
        ASSERT_EQ(RunCommand({"cp", ZENTARIS_GAME, t / "zentaris"}).code, 0);
        zt::WriteFile(t / "CMakeCache.txt", "");
        ASSERT_EQ(symlink(ZENTARIS_MEDIA_DIR, (t / "media").c_str()), 0);
        display = std::make_unique<zt::VirtualDisplay>(t / "xvfb.err", "1280x1024x24");
        ASSERT_FALSE(display->name.empty()) << zt::ReadFile(t / "xvfb.err");
    }
    zt::CommandResult Xdo(const std::vector<std::string>& args) {
        std::vector<std::string> argv = {"xdotool"};
        argv.insert(argv.end(), args.begin(), args.end());
        return RunCommand(argv, {"DISPLAY=" + display->name});
    }
    // Starts the game and waits for its window and the title menu in it; the window's id,
    // or "" when it did not come.
    std::string Start(const std::vector<std::string>& environment = {}) {
        // In a sanitizer build, the leak checker's slow stack walks deadlock the sound thread
        // against the graphics driver's loading; the window's own allocations are checked in
        // this process below (WindowKeys).
        std::vector<std::string> argv = {"env", "DISPLAY=" + display->name, "SDL_AUDIODRIVER=dummy",
                                         "ASAN_OPTIONS=detect_leaks=0"};
        argv.insert(argv.end(), environment.begin(), environment.end());
        argv.push_back(t / "zentaris");
        game = std::make_unique<zt::WindowGame>(argv, t / "game.err");
        std::string window;
        WaitFor(
            [&] {
                window = Xdo({"search", "--onlyvisible", "--name", "^Zentaris$"}).out;
                return !window.empty() || game->Ended();
            },
            15);
        if (window.empty()) return "";
        window = window.substr(0, window.find('\n'));
        Xdo({"windowfocus", window});
        if (!WaitFor([&] { return zt::ReadScreen(display->name, window) != zt::Unknown; }, 15))
            return "";
        return window;
    }
    zt::TempDir t;
    std::unique_ptr<zt::VirtualDisplay> display;
    std::unique_ptr<zt::WindowGame> game;
};

TEST_F(WindowInput, TapsShorterThanAFrameCountOnceAndTheWindowKeepsItsSettings) {
    const std::string window = Start();
    ASSERT_FALSE(window.empty()) << "no title menu: " << zt::ReadFile(t / "game.err");
    auto screen = [&] { return zt::ReadScreen(display->name, window); };
    ASSERT_EQ(screen(), 250);

    // A plain xdotool key is down for a few milliseconds, well inside one 33 ms pass.
    auto tap = [&](const char* key) { Xdo({"key", key}); };
    // Each tap moves the cursor exactly one entry, whenever in the pass it comes.
    const struct {
        const char* key;
        int entry;
    } steps[] = {{"Down", 285}, {"Down", 320}, {"Down", 355}, {"Down", 390}, {"Up", 355}};
    for (const auto& step : steps) {
        const int entry = step.entry;
        tap(step.key);
        EXPECT_TRUE(WaitFor([&] { return screen() == entry; }, 3)) << entry;
        usleep(400000); // past the menu's repeat guard, and no second step
        ASSERT_EQ(screen(), entry);
    }
    tap("Return");
    ASSERT_TRUE(WaitFor([&] { return screen() == zt::OnRanking; }, 3));
    usleep(600000);
    tap("space"); // leaving the ranking saves the records
    ASSERT_TRUE(WaitFor([&] { return zt::FileExists(t / "score.zts"); }, 3));

    // The overlay: effects volume down three taps, scaling to whole multiples.
    std::string ini = t / "settings.ini";
    tap("F1");
    usleep(300000);
    tap("Down");
    usleep(300000);
    for (const char* volume : {"9", "8", "7"}) {
        tap("Left");
        EXPECT_TRUE(WaitFor([&] { return Setting(ini, "effects_volume") == volume; }, 3))
            << volume << ": " << zt::ReadFile(ini);
        usleep(200000);
    }
    tap("Down");
    usleep(300000);
    tap("Right");
    EXPECT_TRUE(WaitFor([&] { return Setting(ini, "scaling") == "whole"; }, 3));
    EXPECT_EQ(Setting(ini, "music_volume"), "10");
    EXPECT_EQ(Setting(ini, "effects_volume"), "7");
    tap("F1");
    usleep(300000);

    // At 1000 x 700, whole multiples leave a border where the smooth fit draws.
    Xdo({"windowsize", window, "1000", "700"});
    const std::vector<int> black = {0, 0, 0};
    // The size is saved once the window has held it: the picture has been fitted to it.
    EXPECT_TRUE(WaitFor([&] { return Setting(ini, "window_width") == "1000"; }, 3));
    EXPECT_NE(Pixel(display->name, window, 500, 350), black);
    EXPECT_EQ(Pixel(display->name, window, 100, 350), black);
    EXPECT_EQ(Setting(ini, "window_height"), "700");
    tap("F1");
    usleep(300000);
    for (const char* key : {"Down", "Down", "Left"}) {
        tap(key);
        usleep(300000);
    }
    tap("F1");
    EXPECT_TRUE(WaitFor([&] { return Pixel(display->name, window, 100, 350) != black; }, 3));
    EXPECT_EQ(Pixel(display->name, window, 20, 350), black);

    EXPECT_TRUE(zt::Contains(
        RunCommand({"xprop", "-id", window, "WM_NORMAL_HINTS"}, {"DISPLAY=" + display->name}).out,
        "minimum size: 320 by 240"));

    tap("Escape");
    EXPECT_EQ(game->Wait(10), 0) << zt::ReadFile(t / "game.err");
}

// A copy without a language of its own starts in the locale's. Which one it started in shows
// in what the panel's language row switches to and saves.
TEST_F(WindowInput, WithoutASettingTheLanguageIsTheLocales) {
    const struct {
        std::vector<std::string> locale;
        const char* switchedTo;
    } cases[] = {
        {{"LC_ALL=", "LC_MESSAGES=", "LANG=en_US.UTF-8"}, "ja"}, // empty ones count as unset
        {{"LC_ALL=", "LC_MESSAGES=ja_JP.UTF-8", "LANG=en_US.UTF-8"}, "en"},
        {{"LC_ALL=C", "LC_MESSAGES=ja_JP.UTF-8"}, "ja"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.switchedTo);
        unlink((t / "settings.ini").c_str());
        const std::string window = Start(c.locale);
        ASSERT_FALSE(window.empty()) << "no title menu: " << zt::ReadFile(t / "game.err");
        for (const char* key : {"F1", "Down", "Down", "Down", "Right"}) {
            Xdo({"key", key});
            usleep(300000);
        }
        EXPECT_TRUE(WaitFor([&] { return Setting(t / "settings.ini", "language") != ""; }, 3));
        EXPECT_EQ(Setting(t / "settings.ini", "language"), c.switchedTo);
        Xdo({"key", "Escape"});
        EXPECT_EQ(game->Wait(10), 0) << zt::ReadFile(t / "game.err");
    }
}

// At the normal draw speed (a fresh folder's), a pass waits out half its time in the pacing
// wait: a tap of Escape ends the game wherever in the pass it comes.
TEST_F(WindowInput, EveryQuickEscapeEndsTheGame) {
    for (int start = 0; start < 5; ++start) {
        SCOPED_TRACE(start);
        ASSERT_FALSE(Start().empty()) << "no title menu: " << zt::ReadFile(t / "game.err");
        usleep(7000 * start); // another moment of the pass each time
        Xdo({"key", "Escape"});
        ASSERT_EQ(game->Wait(5), 0) << zt::ReadFile(t / "game.err");
    }
}

} // namespace

// The window's own input in this process, on SDL's off-screen video driver: a game
// controller made by SDL itself, and key messages as the window receives them.
class WindowKeys : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1); // asked for by name, so the window opens
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // The keys are the point here, not the drawing: no OpenGL, whose drivers leave
        // their allocations behind when they are unloaded.
        setenv("SDL_RENDER_DRIVER", "software", 1);
        setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
        // The off-screen window never has the keyboard's focus, without which SDL drops
        // a controller's events.
        setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
        zt::StartMedia(1, "", PlatformBackend::Window);
    }
    void TearDown() override { EndMedia(); }
    // The keys a pass would read after this one began.
    std::vector<int> Pass() {
        ProcessMessage();
        return {IsKeyDown(KeyConfirm), IsKeyDown(KeyPause), IsKeyDown(KeyHelp),
                IsKeyDown(KeyEscape), ReadPadState(PadKeyboardAndPad1)};
    }
    static void PushKey(SDL_Scancode code, Uint16 mod = 0) {
        for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event e{};
            e.type = type;
            e.key.keysym.scancode = code;
            e.key.keysym.mod = mod;
            SDL_PushEvent(&e);
        }
    }
    static void PushWindowEvent(Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        SDL_PushEvent(&e);
    }
};

TEST_F(WindowKeys, LosingFocusOrMinimisingPausesUntilP) {
    gPause = PauseState{};
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    Pass();
    EXPECT_FALSE(UpdatePause());
    const struct {
        Uint8 away, back;
    } cases[] = {
        {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED},
        {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((int)c.away);
        PushWindowEvent(c.away);
        Pass();
        EXPECT_TRUE(PlatformWindowInactive());
        EXPECT_TRUE(UpdatePause());
        Pass();
        EXPECT_TRUE(UpdatePause());
        // Back at the window the game waits for the player.
        PushWindowEvent(c.back);
        Pass();
        EXPECT_FALSE(PlatformWindowInactive());
        EXPECT_TRUE(UpdatePause());
        EXPECT_TRUE(gPause.pauseRequested);
        PushKey(SDL_SCANCODE_P);
        Pass();
        EXPECT_FALSE(UpdatePause());
        Pass();
        EXPECT_FALSE(UpdatePause());
    }
}

TEST_F(WindowKeys, PadButtonsActAsConfirmPauseAndHelp) {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    int index = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(index, 0) << SDL_GetError();
    SDL_Joystick* stick = SDL_JoystickOpen(index);
    ASSERT_TRUE(stick);
    Pass(); // the game picks the controller up

    struct Case {
        SDL_GameControllerButton button;
        std::vector<int> keys; // confirm, pause, help, escape, pad bits
    } cases[] = {
        {SDL_CONTROLLER_BUTTON_A, {1, 0, 0, 0, 0}},
        {SDL_CONTROLLER_BUTTON_START, {1, 0, 0, 0, 0}},
        {SDL_CONTROLLER_BUTTON_BACK, {0, 1, 0, 0, 0}},
        {SDL_CONTROLLER_BUTTON_Y, {0, 0, 1, 0, 0}},
        {SDL_CONTROLLER_BUTTON_B, {0, 0, 0, 0, 0}},
        {SDL_CONTROLLER_BUTTON_X, {0, 0, 0, 0, 0}},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, {0, 0, 0, 0, PadLeft}},
    };
    const std::vector<int> none = {0, 0, 0, 0, 0};
    for (const Case& c : cases) {
        SCOPED_TRACE(SDL_GameControllerGetStringForButton(c.button));
        SDL_JoystickSetVirtualButton(stick, c.button, 1);
        SDL_JoystickUpdate();
        EXPECT_EQ(Pass(), c.keys); // held
        EXPECT_EQ(Pass(), c.keys);
        SDL_JoystickSetVirtualButton(stick, c.button, 0);
        SDL_JoystickUpdate();
        EXPECT_EQ(Pass(), none);
        // Pressed and let go between two passes: counted by the next one only.
        SDL_JoystickSetVirtualButton(stick, c.button, 1);
        SDL_JoystickUpdate();
        SDL_JoystickSetVirtualButton(stick, c.button, 0);
        SDL_JoystickUpdate();
        EXPECT_EQ(Pass(), c.keys);
        EXPECT_EQ(Pass(), none);
    }
    // On the menus the confirm button is right.
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, 1);
    SDL_JoystickUpdate();
    Pass();
    EXPECT_EQ(ReadDirection(), DirRight);
    EXPECT_EQ(ReadPadState(PadKeyboardAndPad1), 0); // the round steers from the bits alone
    SDL_JoystickClose(stick);
    SDL_JoystickDetachVirtual(index);
}

TEST_F(WindowKeys, KeysTappedDuringAWaitCountForTheNextPassOnly) {
    const std::vector<int> none = {0, 0, 0, 0, 0};
    struct Case {
        SDL_Scancode code;
        Uint16 mod;
        std::vector<int> keys;
    } cases[] = {
        {SDL_SCANCODE_RETURN, 0, {1, 0, 0, 0, 0}},
        {SDL_SCANCODE_KP_ENTER, 0, {1, 0, 0, 0, 0}},
        {SDL_SCANCODE_SPACE, 0, {1, 0, 0, 0, 0}},
        {SDL_SCANCODE_P, 0, {0, 1, 0, 0, 0}},
        {SDL_SCANCODE_F1, 0, {0, 0, 1, 0, 0}},
        {SDL_SCANCODE_ESCAPE, 0, {0, 0, 0, 1, 0}},
        {SDL_SCANCODE_DOWN, 0, {0, 0, 0, 0, PadDown}},
        {SDL_SCANCODE_KP_4, 0, {0, 0, 0, 0, PadLeft}},
        {SDL_SCANCODE_RETURN, KMOD_LALT, none}, // full screen, not a confirm
        {SDL_SCANCODE_Z, 0, none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(SDL_GetScancodeName(c.code));
        EXPECT_EQ(Pass(), none);
        PushKey(c.code, c.mod);
        Delay(16); // the pacing wait pumps the messages: the tap is latched there
        EXPECT_EQ(Pass(), c.keys);
        EXPECT_EQ(Pass(), none);
        if (c.mod) {
            bool fullscreen;
            int w, h;
            PlatformGetWindowShape(fullscreen, w, h);
            EXPECT_TRUE(fullscreen);
        }
    }
}

// A game pass of the loop: the handler phase around what the screen reads, as RunPass has it.
template <typename Read> int GamePass(Read read) {
    ProcessMessage();
    PlatformSetHandlerPhase(true);
    int seen = read();
    PlatformSetHandlerPhase(false);
    return seen;
}

int ReadsThePad() {
    return ReadPadState(PadKeyboardAndPad1);
}

int ReadsNothing() {
    return 0;
}

// The title menu does not read the keys for five passes after a move (its guard). On a busy
// machine those passes took up to a second, and a tap that came then was handed to a pass
// that did not read it, and lost.
TEST_F(WindowKeys, ATapDuringAMenusGuardCountsOnceTheMenuReadsAgain) {
    gSession.screenState = ScreenTitle;
    gSession.storyStep = 0;
    gSession.inputWait = 0;
    ResetTitleCursor();
    auto title = [] { return GamePass([] { return RunScreen(ScreenTitle), 0; }); };
    PushKey(SDL_SCANCODE_DOWN);
    title();
    ASSERT_EQ(gSession.menuCursorY, 285);
    ASSERT_EQ(gSession.inputWait, 6);
    PushKey(SDL_SCANCODE_DOWN); // at once: inside the guard
    for (int pass = 0; pass < 5; ++pass) {
        title();
        EXPECT_EQ(gSession.menuCursorY, 285) << pass;
    }
    title();
    EXPECT_EQ(gSession.menuCursorY, 320);
    for (int pass = 0; pass < 12; ++pass) title();
    EXPECT_EQ(gSession.menuCursorY, 320); // once
}

TEST_F(WindowKeys, APressWaitsForAPassThatReadsTheKeysTenPassesAtMost) {
    struct Case {
        int unreadPasses;
        int seen;
    } cases[] = {{0, PadDown}, {1, PadDown}, {10, PadDown}, {11, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unreadPasses);
        PushKey(SDL_SCANCODE_DOWN);
        for (int i = 0; i < c.unreadPasses; ++i) GamePass(ReadsNothing);
        EXPECT_EQ(GamePass(ReadsThePad), c.seen);
        EXPECT_EQ(GamePass(ReadsThePad), 0);
    }
    // Confirm waits as the directions do.
    PushKey(SDL_SCANCODE_RETURN);
    GamePass(ReadsNothing);
    EXPECT_TRUE(GamePass([] { return IsKeyDown(KeyConfirm); }));
    // A turn that runs no pass of the game (paused, or in the overlay) takes its presses.
    PushKey(SDL_SCANCODE_DOWN);
    ProcessMessage();
    EXPECT_EQ(ReadPadState(PadKeyboardAndPad1), PadDown);
    EXPECT_EQ(GamePass(ReadsThePad), 0);
    // The loop reads P, F1 and Escape itself in every turn: they never wait.
    for (SDL_Scancode code : {SDL_SCANCODE_P, SDL_SCANCODE_F1}) {
        PushKey(code);
        GamePass(ReadsNothing);
        ProcessMessage();
        EXPECT_FALSE(IsKeyDown(KeyPause) || IsKeyDown(KeyHelp));
    }
}
