// The software renderer's pieces shared by its two files: pictures and shapes
// (platform_draw.cpp) and text (platform_text.cpp). Both draw on the CPU into the one
// back buffer, so the window and the off-screen runner give the same pixels.
#pragma once

#include "platform/platform_internal.h"

#include <cstdint>
#include <string>
#include <vector>

namespace plat {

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

// Text in the system's Japanese faces, fixed-pitch or proportional, outlined one pixel in
// black.
void StartText();
void EndText();
bool OpenTextFont(int handle, int size, int thickness, FontFace face);
int DrawTextAt(int x, int y, uint32_t colour, int font, const std::string& text);
int MeasureTextWidth(int font, const std::string& text);

} // namespace plat
