// SPDX-License-Identifier: MIT
// Controls of the platform for the main loop, the headless runner and the tests.
// The game's screens never call these.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

// Which backends InitMedia starts.
enum class PlatformBackend {
    Window,    // an SDL window, the sound device, keyboard and pad, the real clock
    Offscreen, // the window's drawing without a window: same pixels; scripted keys,
               // virtual clock, no sound device unless SDL_AUDIODRIVER names one
    Null,      // nothing drawn, played or loaded, no SDL at all; scripted keys, virtual clock
};

struct PlatformConfig {
    PlatformBackend backend = PlatformBackend::Window;
    bool realtime = false; // off-screen or null with the real clock and real pacing
    bool seeded = false;   // seed RandomUpTo with `seed` instead of the clock
    uint32_t seed = 0;
    std::string mediaRoot; // folder that replaces "media/" when it has the files ("" = none)
};

// The backend and the clock take effect at the next InitMedia; the seed and the media
// root at once.
void PlatformConfigure(const PlatformConfig& config);

// Main loop bookkeeping: the pass number for the trace, and whether a screen handler is
// running (its FlipScreen and Delay calls are nested frames and waits of its own).
void PlatformBeginPass(int pass);
void PlatformSetHandlerPhase(bool inHandler);

// A message box with one line for the player, before the game starts or after it ends:
// SDL's own, needing no InitMedia. Without a display it shows nothing.
void PlatformShowMessage(const char* text);

// Scripted input (off-screen and null backends) and control. `keys` holds 1 << KeyConfirm,
// KeyPause and KeyHelp.
void PlatformSetKeys(int padBits, bool escape, int keys = 0);
void PlatformRequestClose();
// A file dropped on the window since the last call, oldest first (the window backend only).
bool PlatformTakeDroppedFile(std::string& path);

// The player's settings. Volumes are percent of full; the mix is scaled linearly.
void PlatformSetVolumes(int musicPercent, int effectsPercent);
// Whole multiples only: the largest whole multiple of 640x480 that fits, centred and crisp.
// Otherwise the picture fills the window at its 4:3 shape, smoothed where it is not whole.
void PlatformSetScaling(bool wholeMultiples);
// Before InitMedia: the shape the window opens with. A size of 0 lets the platform pick one
// for the display.
void PlatformSetWindowShape(bool fullscreen, int width, int height);
// Full screen or not (F11 toggles it), and the windowed size: the one given above until the
// player resizes the window.
void PlatformGetWindowShape(bool& fullscreen, int& width, int& height);
bool PlatformWindowInactive(); // minimised or without focus

// The pause: the game's clock stands still and the music and sounds hold where they are
// ("music-pause" and "music-resume" in the trace).
void PlatformSetPaused(bool paused);
// The pause frame: keeps the back buffer as last presented, and draws it back dimmed to
// brightness / 255.
void PlatformKeepFrame();
void PlatformDrawKeptFrame(int brightness);

// Runner outputs.
void PlatformSetTraceFile(FILE* file);
void PlatformCaptureTexts(FILE* file);      // nullptr stops the capture
int PlatformSaveFrame(const char* pngPath); // -1 on the null backend: it has no pixels
const char* PlatformCurrentMusic();         // the file playing as the game named it, or nullptr
void PlatformGetBrightness(int rgb[3]);
const uint32_t* PlatformBackBuffer(); // 640x480, 0x00RRGGBB
int64_t PlatformNowMicros();
size_t PlatformImageBytes(); // pixel memory held by the live pictures
