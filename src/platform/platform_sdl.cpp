// SPDX-License-Identifier: MIT
// The SDL flavour of the platform: the window, the off-screen runner's drawing and sound,
// and the null backend. SDL's own start and end are shared by the SDL backends: the first
// to start starts the library, the last to end quits it. The null backend never comes here.
#include "platform/platform_backends.h"

#include <SDL.h>

namespace plat {
namespace {
int users = 0;
} // namespace

void SdlAcquire() {
    if (users++ == 0) SDL_Init(0);
}

void SdlRelease() {
    if (users > 0 && --users == 0) SDL_Quit();
}

Backends ChooseBackends(const PlatformConfig& config) {
    PlatformBackend b = config.backend;
    bool window = b == PlatformBackend::Window, null = b == PlatformBackend::Null;
    Backends s;
    s.video = window ? MakeWindowVideo() : MakeNoVideo();
    s.input = window ? MakeDeviceInput() : MakeScriptInput();
    s.renderer =
        null ? MakeNullRenderer() : MakeSoftwareRenderer(MakeSdlPictureCodec(), MakeTtfText());
    s.audio = null ? MakeNullAudio() : MakeMixerAudio(!window);
    s.clock = window || config.realtime ? MakeRealClock() : MakeVirtualClock();
    return s;
}

} // namespace plat
