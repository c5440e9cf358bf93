// The platform's narrow backends. InitMedia picks one of each for the configured
// PlatformBackend; the functions of platform.h do what all backends share (handles,
// argument checks, the trace, the text capture, the music name, the brightness, the
// random numbers) and hand the rest to these.
//
//              video    input    renderer  audio               clock
//   Window     window   devices  software  mixer, device       real
//   Offscreen  none     script   software  mixer, no device *  virtual (or real)
//   Null       none     script   null      null                virtual (or real)
//
//   * unless SDL_AUDIODRIVER names one
#pragma once

#include "platform/platform.h"
#include "platform/platform_control.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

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
};

// The four directions, Escape, and the confirm, pause and help keys.
class Input {
  public:
    virtual ~Input() = default;
    virtual void Start() = 0;
    virtual void End() = 0;
    // A new pass begins: the presses since the last one count for it, and only for it.
    virtual void NewPass() = 0;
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

struct Backends {
    std::unique_ptr<Video> video;
    std::unique_ptr<Input> input;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<Audio> audio;
    std::unique_ptr<Clock> clock;
};

// SDL (platform_window.cpp, platform_draw.cpp, platform_audio.cpp).
std::unique_ptr<Video> MakeWindowVideo();
std::unique_ptr<Input> MakeDeviceInput();
std::unique_ptr<Renderer> MakeSoftwareRenderer();
std::unique_ptr<Audio> MakeMixerAudio(bool deviceOnlyIfNamed);
// No SDL (platform_null.cpp, platform_clock.cpp).
std::unique_ptr<Video> MakeNoVideo();
std::unique_ptr<Input> MakeScriptInput();
std::unique_ptr<Renderer> MakeNullRenderer();
std::unique_ptr<Audio> MakeNullAudio();
std::unique_ptr<Clock> MakeRealClock();
std::unique_ptr<Clock> MakeVirtualClock();

// SDL itself, started by the first SDL backend and quit after the last (platform_sdl.cpp).
void SdlAcquire();
void SdlRelease();

} // namespace plat
