// The real window: where the picture goes at each scaling, and under Xvfb with xdotool,
// taps shorter than a frame counting once, the settings it saves, the scaling and the
// window's smallest size.
#include "support/install_rig.h"
#include "support/test_support.h"
#include "support/window_rig.h"

#include "platform/platform_internal.h"

#include <gtest/gtest.h>

#include <functional>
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

TEST(WindowInput, TapsShorterThanAFrameCountOnceAndTheWindowKeepsItsSettings) {
    for (const char* tool : {"Xvfb", "xdotool", "import", "xprop"})
        if (!zt::OnPath(tool)) GTEST_SKIP() << tool << " is not installed";
    if (!zt::FileExists(std::string(ZENTARIS_MEDIA_DIR) + "/K-title.jpg"))
        GTEST_SKIP() << "needs the built media";

    // A copy of the game in a folder that looks like a build tree, so its records and
    // settings go there.
    zt::TempDir t;
    ASSERT_EQ(RunCommand({"cp", ZENTARIS_GAME, t / "zentaris"}).code, 0);
    zt::WriteFile(t / "CMakeCache.txt", "");
    ASSERT_EQ(symlink(ZENTARIS_MEDIA_DIR, (t / "media").c_str()), 0);

    zt::VirtualDisplay display(t / "xvfb.err", "1280x1024x24");
    ASSERT_FALSE(display.name.empty()) << zt::ReadFile(t / "xvfb.err");
    auto xdo = [&](const std::vector<std::string>& args) {
        std::vector<std::string> argv = {"xdotool"};
        argv.insert(argv.end(), args.begin(), args.end());
        return RunCommand(argv, {"DISPLAY=" + display.name});
    };
    zt::WindowGame game({"env", "DISPLAY=" + display.name, "SDL_AUDIODRIVER=dummy", t / "zentaris"},
                        t / "game.err");
    std::string window;
    WaitFor(
        [&] {
            window = xdo({"search", "--onlyvisible", "--name", "^Zentaris$"}).out;
            return !window.empty() || game.Ended();
        },
        15);
    ASSERT_FALSE(window.empty()) << zt::ReadFile(t / "game.err");
    window = window.substr(0, window.find('\n'));
    xdo({"windowfocus", window});
    auto screen = [&] { return zt::ReadScreen(display.name, window); };
    ASSERT_TRUE(WaitFor([&] { return screen() != zt::Unknown; }, 15)) << "no title menu";
    ASSERT_EQ(screen(), 250);

    // A plain xdotool key is down for a few milliseconds, well inside one 33 ms pass.
    auto tap = [&](const char* key) { xdo({"key", key}); };
    // Each tap moves the cursor exactly one entry, whenever in the pass it comes.
    for (int entry : {285, 320, 355}) {
        tap("Down");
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
    xdo({"windowsize", window, "1000", "700"});
    const std::vector<int> black = {0, 0, 0};
    EXPECT_TRUE(WaitFor([&] { return Pixel(display.name, window, 500, 350) != black; }, 3));
    EXPECT_EQ(Pixel(display.name, window, 100, 350), black);
    EXPECT_TRUE(WaitFor([&] { return Setting(ini, "window_width") == "1000"; }, 3));
    EXPECT_EQ(Setting(ini, "window_height"), "700");
    tap("F1");
    usleep(300000);
    for (const char* key : {"Down", "Down", "Left"}) {
        tap(key);
        usleep(300000);
    }
    tap("F1");
    EXPECT_TRUE(WaitFor([&] { return Pixel(display.name, window, 100, 350) != black; }, 3));
    EXPECT_EQ(Pixel(display.name, window, 20, 350), black);

    EXPECT_TRUE(zt::Contains(
        RunCommand({"xprop", "-id", window, "WM_NORMAL_HINTS"}, {"DISPLAY=" + display.name}).out,
        "minimum size: 320 by 240"));

    tap("Escape");
    EXPECT_EQ(game.Wait(10), 0) << zt::ReadFile(t / "game.err");
}

} // namespace
