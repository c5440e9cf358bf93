// SPDX-License-Identifier: MIT
// The platform's backends: the null backend plays the game exactly as the off-screen one
// while needing nothing (no SDL, display, sound, fonts or media), and pictures can be
// released on every backend.
#include "platform/platform.h"
#include "platform/platform_control.h"
#include "support/test_support.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

const PlatformBackend scriptedBackends[] = {PlatformBackend::Offscreen, PlatformBackend::Null};

const char* Name(PlatformBackend b) {
    return b == PlatformBackend::Null ? "null" : "off-screen";
}

std::vector<zt::DrawnText> TextsIn(const std::string& file) {
    return zt::ParseTexts(zt::ReadFile(file));
}

// Sets environment variables for the runs it covers, and puts the old values back.
class Environment {
  public:
    void Set(const char* name, const char* value) {
        const char* old = getenv(name);
        saved.push_back({name, old ? old : "", old != nullptr});
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~Environment() {
        for (auto i = saved.rbegin(); i != saved.rend(); ++i)
            if (i->had)
                setenv(i->name.c_str(), i->value.c_str(), 1);
            else
                unsetenv(i->name.c_str());
    }

  private:
    struct Saved {
        std::string name, value;
        bool had;
    };
    std::vector<Saved> saved;
};

// A whole score-attack run: title, setup, a round played to its end, the end screen, a
// name typed into the ranking and back to the title (the key script of the score-attack
// suite). Replays will be checked on the null backend and watched on the others, so the
// two must agree pass for pass: state, trace, records and the texts on screen.
TEST(NullBackend, PlaysAWholeRoundAsTheOffscreenBackendDoes) {
    const int passes = 4420;
    const std::string keys = "5 R\n30 R\n4300 U\n4310 U\n4320 R\n4330 D\n4340 R\n4350 U\n4360 R\n"
                             "4380 D\n";
    zt::TempDir offscreen, null;
    zt::PrepareMedia(offscreen);
    ASSERT_EQ(0, mkdir((null / "media").c_str(), 0755)); // an empty media folder: no fallback
    auto run = [&](const zt::TempDir& dir, std::vector<std::string> extra) {
        std::vector<std::string> args = {"--dir",    dir.path,
                                         "--seed",   "3",
                                         "--frames", std::to_string(passes),
                                         "--keys",   zt::KeyScript(dir, keys),
                                         "--trace",  dir / "trace"};
        for (int pass = 0; pass < passes; pass += 85)
            args.insert(args.end(), {"--dump", std::to_string(pass) + ":" + (dir / "d") +
                                                   std::to_string(pass)});
        for (int pass : {2, 700, 4299, 4345, 4385})
            args.insert(args.end(), {"--texts", std::to_string(pass) + ":" + (dir / "t") +
                                                    std::to_string(pass)});
        args.insert(args.end(), extra.begin(), extra.end());
        return zt::RunHeadless(args, dir / "stderr");
    };
    ASSERT_EQ(0, run(offscreen, {}));
    {
        // Nothing the null backend may touch is there.
        Environment env;
        env.Set("DISPLAY", nullptr);
        env.Set("SDL_VIDEODRIVER", "no-such-driver");
        env.Set("SDL_AUDIODRIVER", "no-such-driver");
        env.Set("FONTCONFIG_FILE", "/nonexistent/fonts.conf");
        ASSERT_EQ(0, run(null, {"--null"}));
    }
    EXPECT_EQ("", zt::ReadFile(null / "stderr")); // not one missing file or device

    std::vector<std::string> files = {"trace", "score.zts"};
    for (int pass = 0; pass < passes; pass += 85) files.push_back("d" + std::to_string(pass));
    for (const std::string& f : files) {
        std::string want = zt::ReadFile(offscreen / f);
        ASSERT_FALSE(want.empty()) << f;
        EXPECT_EQ(want, zt::ReadFile(null / f)) << f;
    }
    // The same texts in the same places, but for centred ones: the null backend measures
    // in cells of the fixed-pitch face, which synthetic bold widens by a few pixels, and a
    // sign outside the cells (the copyright's ©) by a few more.
    for (int pass : {2, 700, 4299, 4345, 4385}) {
        std::string name = "t" + std::to_string(pass);
        std::vector<zt::DrawnText> want = TextsIn(offscreen / name), got = TextsIn(null / name);
        ASSERT_FALSE(want.empty()) << name;
        ASSERT_EQ(want.size(), got.size()) << name;
        for (size_t i = 0; i < want.size(); ++i) {
            EXPECT_EQ(want[i].text, got[i].text) << name;
            EXPECT_EQ(want[i].y, got[i].y) << name;
            EXPECT_EQ(want[i].size, got[i].size) << name;
            EXPECT_EQ(want[i].Rgb(), got[i].Rgb()) << name;
            EXPECT_NEAR(want[i].x, got[i].x, want[i].size / 20 + 3) << name << " " << want[i].text;
        }
    }
    // The ranking was left, so the comparison covered the whole run.
    EXPECT_EQ(1u, zt::TraceLines(null / "trace", "write").size());
}

TEST(NullBackend, StartsNoSdlAndDrawsNothing) {
    zt::StartMedia(1, "", PlatformBackend::Null);
    // Nothing is opened, so every load succeeds, as with all the media present.
    int picture = LoadImage("media\\nothing-here.png");
    int cells[4] = {0, 0, 0, 0};
    EXPECT_GT(picture, 0);
    EXPECT_EQ(0, LoadImageCells("media\\nothing-here.png", 4, 4, 1, 8, 8, cells));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(picture + 1 + i, cells[i]);
    int font = CreateFontToHandle(24, 4);
    EXPECT_GT(font, 0);
    EXPECT_GT(LoadSound("media\\nothing-here.wav"), 0);
    EXPECT_EQ(0, PlayMusicFile("media\\nothing-here.mid", PlayLoop));
    EXPECT_STREQ("media/nothing-here.mid", PlatformCurrentMusic());

    const uint32_t* px = PlatformBackBuffer();
    std::vector<uint32_t> before(px, px + ScreenWidth * ScreenHeight);
    unsigned white = MakeColor(255, 255, 255);
    ClearScreen();
    EXPECT_EQ(0, DrawImage(0, 0, picture, 0));
    EXPECT_EQ(0, DrawImageMirrored(0, 0, cells[2], 1));
    DrawRect(0, 0, ScreenWidth, ScreenHeight, white, 1);
    DrawDisc(320, 240, 100, white, 1);
    DrawTri(0, 0, 600, 0, 0, 400, white, 1);
    DrawLineSeg(0, 0, 639, 479, white);
    PlotPixel(5, 5, white);
    PrintfWithFont(10, 10, white, font, "%s", "あいう");
    EXPECT_TRUE(before == std::vector<uint32_t>(px, px + ScreenWidth * ScreenHeight));
    EXPECT_EQ(0u, PlatformImageBytes());

    zt::TempDir dir;
    EXPECT_EQ(-1, PlatformSaveFrame((dir / "shot.png").c_str())); // there are no pixels
    EXPECT_FALSE(zt::FileExists(dir / "shot.png"));
    FlipScreen();
    Delay(100);
    EXPECT_EQ(0u, SDL_WasInit(SDL_INIT_EVERYTHING));
    EndMedia();
}

TEST(NullBackend, RandomNumbersFollowTheSeedAsOnTheOtherBackends) {
    std::vector<std::vector<int>> drawn;
    for (PlatformBackend b : scriptedBackends) {
        zt::StartMedia(4242, "", b);
        std::vector<int> values;
        for (int i = 0; i < 2000; ++i) values.push_back(RandomUpTo(i % 700));
        EndMedia();
        drawn.push_back(values);
    }
    EXPECT_EQ(drawn[0], drawn[1]);
}

TEST(NullBackend, TheRunnerTakesNoShotsFromIt) {
    zt::TempDir dir;
    EXPECT_EQ(2, zt::RunHeadless({"--dir", dir.path, "--null", "--shot", "0:" + (dir / "a.png")},
                                 dir / "err"));
    EXPECT_FALSE(zt::FileExists(dir / "a.png"));
}

// The story and the title replace their backgrounds scene by scene.
TEST(ReleasedPictures, HandlesDieWithTheirPicturesOnEveryBackend) {
    for (PlatformBackend b : scriptedBackends) {
        SCOPED_TRACE(Name(b));
        zt::TempDir dir;
        zt::StartMedia(1, "", b);
        ClearScreen();
        ASSERT_EQ(b == PlatformBackend::Null ? -1 : 0,
                  PlatformSaveFrame((dir / "back.png").c_str()));
        std::string file = dir / "back.png";
        int first = LoadImage(file.c_str()), second = LoadImage(file.c_str());
        int cells[3] = {0, 0, 0};
        ASSERT_EQ(0, LoadImageCells(file.c_str(), 3, 3, 1, 16, 16, cells));
        ASSERT_GT(first, 0);

        EXPECT_EQ(0, DeleteImage(first));
        EXPECT_EQ(0, DeleteImage(cells[1]));
        for (int dead : {first, cells[1]}) {
            int w = -5, h = -5;
            EXPECT_EQ(-1, GetImageSize(dead, &w, &h));
            EXPECT_EQ(-5, w);
            EXPECT_EQ(-1, DrawImage(0, 0, dead, 0));
            EXPECT_EQ(-1, DrawImageMirrored(0, 0, dead, 1));
            EXPECT_EQ(-1, DeleteImage(dead)); // once only
        }
        for (int live : {second, cells[0], cells[2]}) EXPECT_EQ(0, DrawImage(0, 0, live, 1));
        for (int never : {-1, 0, cells[2] + 1}) EXPECT_EQ(-1, DeleteImage(never));
        // A stale handle never reaches a later picture.
        int later = LoadImage(file.c_str());
        EXPECT_GT(later, cells[2]);
        EndMedia();
    }
}

TEST(ReleasedPictures, SceneChangesThatReleaseTheOldBackgroundHoldOnePicture) {
    zt::TempDir dir;
    zt::StartMedia(1, "");
    ClearScreen();
    ASSERT_EQ(0, PlatformSaveFrame((dir / "scene.png").c_str()));
    const size_t picture = (size_t)ScreenWidth * ScreenHeight * 4;
    size_t before = PlatformImageBytes();
    int back = LoadImage((dir / "scene.png").c_str());
    EXPECT_EQ(before + picture, PlatformImageBytes());
    for (int scene = 0; scene < 30; ++scene) {
        int next = LoadImage((dir / "scene.png").c_str());
        ASSERT_GT(next, 0);
        EXPECT_EQ(0, DeleteImage(back));
        back = next;
    }
    EXPECT_EQ(before + picture, PlatformImageBytes());
    EXPECT_EQ(0, DeleteImage(back));
    EXPECT_EQ(before, PlatformImageBytes());
    EndMedia();
}

} // namespace
