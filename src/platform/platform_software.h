// SPDX-License-Identifier: MIT
// The software renderer's pieces: pictures and shapes drawn on the CPU into the one back
// buffer (platform_software.cpp), so every backend that draws gives the same pixels.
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

// Outlined text as one picture (0xAARRGGBB): the outline black, the glyphs in `colour` over
// it one pixel right and down. Its top-left goes one pixel up and left of the text's.
struct TextImage {
    int w = 0, h = 0;
    std::vector<uint32_t> px;
    uint64_t lastUsed = 0;
};
void ComposeText(const TextMasks& masks, uint32_t colour, TextImage& out);

} // namespace plat
