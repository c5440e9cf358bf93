// Controls of the platform for the main loop, the headless runner and the tests.
// The game's screens never call these.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

struct PlatformConfig {
    bool headless = false; // off-screen video, virtual clock, scripted input
    bool realtime = false; // headless with the real clock and real pacing
    bool seeded = false;   // seed RandomUpTo with `seed` instead of the clock
    uint32_t seed = 0;
    std::string mediaRoot; // folder that replaces "media/" when it has the files ("" = none)
};

void PlatformConfigure(const PlatformConfig& config);

// Main loop bookkeeping: the pass number for the trace, and whether a screen handler is
// running (its FlipScreen and Delay calls are nested frames and waits of its own).
void PlatformBeginPass(int pass);
void PlatformSetHandlerPhase(bool inHandler);

// Headless input and control.
void PlatformSetKeys(int padBits, bool escape);
void PlatformRequestClose();

// Runner outputs.
void PlatformSetTraceFile(FILE* file);
void PlatformCaptureTexts(FILE* file); // nullptr stops the capture
int PlatformSaveFrame(const char* pngPath);
const char* PlatformCurrentMusic(); // the file playing as the game named it, or nullptr
void PlatformGetBrightness(int rgb[3]);
const uint32_t* PlatformBackBuffer(); // 640x480, 0x00RRGGBB
int64_t PlatformNowMicros();
