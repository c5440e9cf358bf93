// SPDX-License-Identifier: MIT
// The browser's flavour of the platform: the software back buffer presented to the page's
// canvas, the page's keys, its clock driving the game's own 60 Hz pacing, pictures decoded
// with stb_image, text from glyph atlases, sound through WebAudio (platform_web_audio.cpp).
// The game's loop blocks (FlipScreen, Delay, the nested frames of transitions); every wait
// ends in zt_wait_until, where the module stops and the page resumes it later (binaryen's
// asyncify; web/zentaris-web.js says why).
#include "platform/platform_internal.h"
#include "platform/platform_web_imports.h"

#include <ctime>

namespace plat {

std::unique_ptr<PictureCodec> MakeStbPictureCodec();
std::unique_ptr<Audio> MakeWebAudio();

namespace {

constexpr int KeyBitsShift = 4; // Escape, confirm, pause, help above the four directions

class CanvasVideo : public Video {
  public:
    bool Open(const std::string&) override { return true; }
    void Close() override {}
    void SetTitle(const std::string&) override {}
    void Present(const uint32_t* pixels) override { zt_present(pixels); }
    void PumpMessages() override {
        if (zt_closing()) closed = true;
    }
    bool Inactive() override { return zt_inactive() != 0; }
    // The page's size and full screen are the browser's: the window's settings stay as the
    // player left them, for the window.
    void SetShape(bool f, int w, int h) override {
        fullscreen = f;
        width = w;
        height = h;
    }
    void GetShape(bool& f, int& w, int& h) override {
        f = fullscreen;
        w = width;
        h = height;
    }
    void SetScaling(bool whole) override { zt_scaling(whole ? 1 : 0); }
    bool TakeDroppedFile(std::string& path) override {
        char buf[1024];
        int n = zt_take_dropped(buf, (int)sizeof buf);
        if (n <= 0) return false;
        path.assign(buf, (size_t)n);
        return true;
    }

  private:
    bool fullscreen = false;
    int width = 0, height = 0;
};

// Pictures the page has not loaded yet (the story's backgrounds) are fetched the first time
// the game asks for one; the module waits for it as the window waits for its disk.
class FetchingCodec : public PictureCodec {
  public:
    explicit FetchingCodec(std::unique_ptr<PictureCodec> decoder) : inner(std::move(decoder)) {}
    bool Decode(const char* path, int& w, int& h, std::vector<uint32_t>& px) override {
        const std::string name = ResolvePath(path);
        zt_fetch_file(name.data(), (int)name.size());
        return inner->Decode(path, w, h, px);
    }
    int SavePng(const char* path, const uint32_t* rgb) override {
        return inner->SavePng(path, rgb);
    }

  private:
    std::unique_ptr<PictureCodec> inner;
};

// Presses are latched by the page as they come and count for the next pass, as in the
// window: a tap shorter than a frame still counts once.
class PageInput : public Input {
  public:
    void Start() override {}
    void End() override {}
    void NewPass() override {
        passPresses = zt_take_presses();
        if (passPresses & (1 << (KeyBitsShift + KeyEscape - 1))) closed = true;
    }
    int PadBits() override { return (zt_held_keys() | passPresses) & 15; }
    bool KeyDown(KeyCode key) override {
        int bit = 1 << (KeyBitsShift + key - 1);
        return ((zt_held_keys() | passPresses) & bit) != 0;
    }

  private:
    int passPresses = 0;
};

// The page's clock, paused as the window's is.
class PageClock : public PausingClock {
  public:
    void AwaitFlip() override {
        int64_t now = paused ? Real() : NowMicros();
        int64_t target = NextTick(now);
        zt_wait_until((double)(Real() + (target - now)));
    }
    void Wait(int ms, Video& video) override {
        zt_wait_until((double)(Real() + (int64_t)ms * 1000));
        video.PumpMessages();
    }

    int64_t UnixSeconds() override { return (int64_t)time(nullptr); }

  private:
    int64_t Real() override { return (int64_t)zt_now_us(); }
};

} // namespace

// The page is the window: every backend asked for shows in the canvas, but the null one.
Backends ChooseBackends(const PlatformConfig& config) {
    if (config.backend == PlatformBackend::Null)
        return {MakeNoVideo(), MakeScriptInput(), MakeNullRenderer(), MakeNullAudio(),
                MakeVirtualClock()};
    return {std::make_unique<CanvasVideo>(), std::make_unique<PageInput>(),
            MakeSoftwareRenderer(std::make_unique<FetchingCodec>(MakeStbPictureCodec()),
                                 MakeAtlasText(MakeStbPictureCodec())),
            MakeWebAudio(), std::make_unique<PageClock>()};
}

} // namespace plat

void PlatformShowMessage(const char*) {}
