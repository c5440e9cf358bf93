// SPDX-License-Identifier: MIT
// The platform's narrow backends. InitMedia picks one of each for the configured
// PlatformBackend; the functions of platform.h do what all backends share (handles,
// argument checks, the trace, the text capture, the music name, the brightness, the
// random numbers) and hand the rest to these.
//
// The core (everything here but the SDL files) builds without SDL: the handles, the software
// back buffer and its drawing, the null backend, the clocks, the random numbers and the
// text formatting. A program links it in one of three flavours, each with its own
// ChooseBackends: SDL (the window and the off-screen runner), null only (the verifier), or
// the browser's.
//
//   SDL flavour  video    input    renderer            audio               clock
//   Window       window   devices  software, SDL_image  mixer, device       real
//                                  and SDL_ttf
//   Offscreen    none     script   as the window's     mixer, no device *  virtual (or real)
//   Null         none     script   null                null                virtual (or real)
//
//   * unless SDL_AUDIODRIVER names one
#pragma once

#include "platform/platform.h"
#include "platform/platform_control.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace plat {

constexpr int MaxSounds = 32;

// Where finished frames go, and the window's own messages.
class Video {
  public:
    virtual ~Video() = default;
    virtual bool Open(const std::string& title) = 0; // false: cannot start (said on stderr)
    virtual void Close() = 0;
    virtual void SetTitle(const std::string& title) = 0;
    virtual void Present(const uint32_t* pixels) = 0;
    virtual void PumpMessages() = 0; // handles the waiting messages
    // Minimised or without focus: the game pauses itself.
    virtual bool Inactive() = 0;
    // Full screen, and the windowed size (0 x 0: the one picked for the display). Given
    // before Open, the window opens so; read back, it is the player's latest choice.
    virtual void SetShape(bool fullscreen, int width, int height) = 0;
    virtual void GetShape(bool& fullscreen, int& width, int& height) = 0;
    virtual void SetScaling(bool wholeMultiples) = 0;
    // A file dropped on the window since the last call, oldest first.
    virtual bool TakeDroppedFile(std::string&) { return false; }
};

// The four directions, Escape, and the confirm, pause and help keys.
class Input {
  public:
    virtual ~Input() = default;
    virtual void Start() = 0;
    virtual void End() = 0;
    // A new turn of the main loop begins: the presses since the last one count for it.
    virtual void NewPass() = 0;
    // A pass of the game runs in this turn (the pause and the overlay run none).
    virtual void GamePass() {}
    virtual int PadBits() = 0;
    virtual bool KeyDown(KeyCode key) = 0;
};

// Drawing into the back buffer: pictures, shapes and text. Handles come from the public
// calls, which have checked them; paths are as the game gives them.
class Renderer {
  public:
    virtual ~Renderer() = default;
    virtual void Start() = 0;
    virtual void End() = 0;
    virtual bool LoadImage(int handle, const char* path) = 0;
    // Cuts `count` cells into the handles firstHandle, firstHandle + 1, ...
    virtual bool LoadImageCells(int firstHandle, const char* path, int count, int perRow, int rows,
                                int cellW, int cellH) = 0;
    virtual void GetImageSize(int handle, int* w, int* h) = 0;
    virtual void DeleteImage(int handle) = 0;
    virtual size_t ImageBytes() = 0;
    virtual void DrawImage(int x, int y, int handle, bool transparent, bool mirrored) = 0;
    virtual void Clear() = 0;
    virtual void Pixel(int x, int y, uint32_t colour) = 0;
    virtual void Line(int x1, int y1, int x2, int y2, uint32_t colour) = 0;
    virtual void Rect(int x1, int y1, int x2, int y2, uint32_t colour, bool filled) = 0;
    virtual void Disc(int x, int y, int r, uint32_t colour, bool filled) = 0;
    virtual void Tri(int x1, int y1, int x2, int y2, int x3, int y3, uint32_t colour,
                     bool filled) = 0;
    virtual bool OpenFont(int handle, int size, int thickness, FontFace face) = 0;
    virtual int DrawText(int x, int y, uint32_t colour, int font, const std::string& text) = 0;
    virtual int MeasureText(int font, const std::string& text) = 0;
    virtual int SaveFrame(const char* pngPath) = 0;
};

// Sound effects and the music stream.
class Audio {
  public:
    virtual ~Audio() = default;
    virtual void Start() = 0;
    virtual void End() = 0;
    virtual bool LoadSound(int handle, const char* path) = 0;
    virtual void PlaySound(int handle, bool loop) = 0;
    virtual void StopSound(int handle) = 0;
    virtual int PlayMusic(const char* path, bool loop) = 0; // the old music is stopped
    virtual void StopMusic() = 0;
    virtual void SetVolumes(int musicPercent, int effectsPercent) = 0;
    virtual void Pause(bool paused) = 0; // everything playing holds, and resumes where it was
};

class Clock {
  public:
    virtual ~Clock() = default;
    virtual int64_t NowMicros() = 0;
    virtual int64_t UnixSeconds() = 0;
    virtual void AwaitFlip() = 0;                // to the first 60 Hz tick at least 1 ms away
    virtual void Wait(int ms, Video& video) = 0; // pumps messages; ends early once closed
    // While paused the game's time stands still; flips keep to the 60 Hz grid.
    virtual void Pause(bool paused) = 0;
};

// What the software renderer takes from a library: pictures decoded, a frame saved.
class PictureCodec {
  public:
    virtual ~PictureCodec() = default;
    virtual void Start() {}
    virtual void End() {}
    // 0xAARRGGBB, straight alpha; false (said on stderr) when the file cannot be read.
    virtual bool Decode(const char* path, int& w, int& h, std::vector<uint32_t>& px) = 0;
    // The 640x480 frame as a PNG; -1 when it cannot be written.
    virtual int SavePng(const char* path, const uint32_t* rgb) = 0;
};

// A string's two coverage masks: the glyphs one pixel fatter (drawn black) and the glyphs
// themselves (drawn in the text's colour one pixel right and down of the first).
struct TextMasks {
    int outlineW = 0, outlineH = 0, innerW = 0, innerH = 0;
    std::vector<uint8_t> outline, inner;
    bool thicken = false; // small bold: the inner glyphs thickened by half a pixel
};

// Text in the system's Japanese faces, fixed-pitch or proportional; fonts by the public
// calls' handles.
class TextFace {
  public:
    virtual ~TextFace() = default;
    virtual void Start() = 0;
    virtual void End() = 0;
    virtual bool OpenFont(int handle, int size, int thickness, FontFace face) = 0;
    virtual bool Render(int handle, const std::string& text, TextMasks& out) = 0;
    virtual int Measure(int handle, const std::string& text) = 0;
};

// A clock over a real one (the machine's, the page's): the game's time is the real time less
// the time spent paused, so its frames stay on their own grid across a pause and its timers
// lose nothing.
class PausingClock : public Clock {
  public:
    int64_t NowMicros() override { return (paused ? pausedAt : Real()) - pausedFor; }
    void Pause(bool p) override {
        if (p == paused) return;
        paused = p;
        if (paused)
            pausedAt = Real();
        else
            pausedFor += Real() - pausedAt;
    }

  protected:
    virtual int64_t Real() = 0;
    bool paused = false;

  private:
    int64_t pausedAt = 0, pausedFor = 0;
};

struct Backends {
    std::unique_ptr<Video> video;
    std::unique_ptr<Input> input;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<Audio> audio;
    std::unique_ptr<Clock> clock;
};

// The backends for the configured PlatformBackend, defined once in each flavour.
Backends ChooseBackends(const PlatformConfig& config);

// The core (platform_null.cpp, platform_clock.cpp, platform_software.cpp).
std::unique_ptr<Video> MakeNoVideo();
std::unique_ptr<Input> MakeScriptInput();
std::unique_ptr<Renderer> MakeNullRenderer();
std::unique_ptr<Audio> MakeNullAudio();
std::unique_ptr<Clock> MakeRealClock();
std::unique_ptr<Clock> MakeVirtualClock();
std::unique_ptr<Renderer> MakeSoftwareRenderer(std::unique_ptr<PictureCodec> codec,
                                               std::unique_ptr<TextFace> text);
// Text from the glyph atlases zentaris-web-media makes (media/glyphs-SIZE-THICKNESS.png and
// .txt, the proportional face's media/glyphs-p-SIZE-THICKNESS), decoded by `codec`
// (platform_atlas_text.cpp).
std::unique_ptr<TextFace> MakeAtlasText(std::unique_ptr<PictureCodec> codec);

// SDL (platform_window.cpp, platform_sdl_image.cpp, platform_ttf_text.cpp,
// platform_mixer_audio.cpp, platform_sdl.cpp).
std::unique_ptr<Video> MakeWindowVideo();
std::unique_ptr<Input> MakeDeviceInput();
std::unique_ptr<PictureCodec> MakeSdlPictureCodec();
std::unique_ptr<TextFace> MakeTtfText();
std::unique_ptr<Audio> MakeMixerAudio(bool deviceOnlyIfNamed);
// SDL itself, started by the first SDL backend and quit after the last.
void SdlAcquire();
void SdlRelease();

} // namespace plat
