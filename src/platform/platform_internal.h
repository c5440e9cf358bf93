// Shared state of the platform's translation units.
#pragma once

#include "platform/platform.h"
#include "platform/platform_control.h"

#include <SDL.h>
#include <cstdint>
#include <string>
#include <vector>

namespace plat {

extern PlatformConfig config;
extern bool mediaStarted;
extern int currentPass;
extern bool inHandler;
extern FILE* traceFile;
extern FILE* textCapture;
extern uint32_t backBuffer[ScreenWidth * ScreenHeight];
extern int brightR, brightG, brightB;
extern uint64_t flipCount;

// "media\x.png" -> "media/x.png", the name the trace and the logs show.
std::string GameName(const char* path);
// The file to open for a game name: the media root override when it has the file.
std::string ResolvePath(const char* path);
// Seeds RandomUpTo from one 32-bit number (the runner's --seed, or the clock).
void SeedRandomWord(uint32_t seed);
void Trace(const char* format, ...) __attribute__((format(printf, 1, 2)));
void LogMissing(const char* what, const std::string& name, const char* detail = nullptr);

bool InitText();
void EndText();
bool InitAudio(); // false: no device; the game runs silently
void EndAudio();
void EndImages();
void PresentBackBuffer(); // window build only
struct BlitSpans {
    std::vector<int> first, last; // per row: first and last column with any alpha
    bool opaque = false;          // every pixel fully opaque
};
void BlitPixels(const uint32_t* px, int w, int h, int x, int y, bool transparent, bool mirrored,
                const BlitSpans* spans = nullptr);

inline uint32_t Shade(uint32_t c) {
    if ((brightR & brightG & brightB) == 255) return c & 0xFFFFFF;
    uint32_t r = ((c >> 16) & 255) * brightR / 255, g = ((c >> 8) & 255) * brightG / 255,
             b = (c & 255) * brightB / 255;
    return (r << 16) | (g << 8) | b;
}

} // namespace plat
