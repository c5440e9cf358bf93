// SPDX-License-Identifier: MIT
// The window backend in this process, on SDL's dummy video driver: Escape ends a wait
// as closing the window does, a missing sound device is one line of the game's own, and a
// missing file is reported once however often it is asked for.
#include "support/test_support.h"

#include "platform/platform.h"
#include "platform/platform_control.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

int Lines(const std::string& text) {
    return (int)std::count(text.begin(), text.end(), '\n');
}

// The window build's backends, the "window" in memory (no OpenGL, whose drivers keep
// memory to the end). `audioDriver` is the sound device SDL is asked for.
void StartWindowBackend(const char* audioDriver) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", audioDriver, 1);
    zt::StartMedia(1, ZENTARIS_MEDIA_DIR, PlatformBackend::Window);
}

TEST(WindowBackend, WithoutASoundCardOnlyTheGamesOwnLine) {
    // ALSA on a card that is not there, as on a machine without sound: the library's own
    // complaints stay off stderr, the game's one line says what happened.
    setenv("AUDIODEV", "hw:57", 1);
    testing::internal::CaptureStderr();
    StartWindowBackend("alsa");
    std::string err = testing::internal::GetCapturedStderr();
    EndMedia();
    EXPECT_EQ(1, Lines(err)) << err;
    EXPECT_EQ(0u, err.rfind("zentaris: missing sound device (", 0)) << err;
    EXPECT_NE(std::string::npos, err.find("); running silently\n")) << err;
}

TEST(WindowBackend, EachMissingFileIsReportedOncePerRun) {
    StartWindowBackend("dummy");
    testing::internal::CaptureStderr();
    for (int i = 0; i < 3; ++i) {
        PlayMusicFile("media\\no-such-tune.mid", PlayLoop);
        EXPECT_EQ(-1, LoadImage("media\\no-such-picture.png"));
        EXPECT_EQ(-1, LoadSound("media\\no-such-sound.wav"));
    }
    std::string err = testing::internal::GetCapturedStderr();
    EndMedia();
    EXPECT_EQ(3, Lines(err)) << err;
    for (const char* name :
         {"media/no-such-tune.mid", "media/no-such-picture.png", "media/no-such-sound.wav"})
        EXPECT_NE(std::string::npos, err.find(name)) << name;
}

TEST(WindowBackend, EscapeEndsAWaitAsClosingTheWindowDoes) {
    StartWindowBackend("dummy");
    ASSERT_EQ(0, ProcessMessage());
    // A tap, pressed and released while the game waits: the wait ends (a hand-edited draw
    // speed once asked for this long) and the game ends at the next pass.
    SDL_Event e = {};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
    ASSERT_EQ(1, SDL_PushEvent(&e));
    e.type = SDL_KEYUP;
    ASSERT_EQ(1, SDL_PushEvent(&e));
    Delay(24 * 3600 * 1000);
    EXPECT_NE(0, ProcessMessage());
    EndMedia();
}

} // namespace
