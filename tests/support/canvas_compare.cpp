// SPDX-License-Identifier: MIT
#include "support/canvas_compare.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <stdexcept>

namespace zt {

// Has the native runner render chosen turns of a replay, then steps a page to the same turns and
// counts the pixels where the two pictures differ. RunnerFrames has to run first, because
// PageAgainstRunner reads the shot and texts files it leaves in the folder, found by the turn
// number in their names. The text listings become boxes, by which CompareFrame sorts each
// differing pixel into inside or outside.
std::vector<TextBox> TextBoxes(const std::string& texts) {
    std::vector<TextBox> boxes;
    std::istringstream in(texts);
    std::string line;
    while (std::getline(in, line)) {
        int x, y, size, r, g, b, used = 0;
        // sscanf does not count %n, so a full line gives 6 and leaves in `used` the offset where
        // the text starts.
        if (sscanf(line.c_str(), "%d %d %d %d %d %d %n", &x, &y, &size, &r, &g, &b, &used) < 6)
            continue;
        // Counts UTF-8 characters, not bytes: continuation bytes (10xxxxxx) are passed over, so a
        // two-byte letter adds one.
        int chars = 0;
        for (size_t i = used; i < line.size(); ++i)
            chars += ((unsigned char)line[i] & 0xC0) != 0x80;
        // Position 100,50, size 16 and 5 characters give x 97 to 188 and y 47 to 78, the far edges
        // exclusive.
        boxes.push_back({x - 3, y - 3, x + chars * size + size / 4 + 4, y + size * 3 / 2 + 4});
    }
    return boxes;
}

Comparison CompareFrame(const std::string& png, const std::vector<uint8_t>& rgba,
                        const std::vector<TextBox>& boxes) {
    Comparison c;
    SDL_Surface* raw = IMG_Load(png.c_str());
    if (!raw || rgba.size() != 640u * 480u * 4u) {
        if (raw) SDL_FreeSurface(raw);
        // Without a readable PNG or a full frame, every pixel counts as differing outside the
        // texts.
        return {640 * 480, 0, 0};
    }
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            // Rows are `pitch` bytes apart, which may be more than 640 * 4.
            uint32_t n = ((const uint32_t*)((const uint8_t*)s->pixels + y * s->pitch))[x];
            const uint8_t* w = &rgba[(size_t)(y * 640 + x) * 4];
            int d =
                std::max({std::abs((int)((n >> 16) & 255) - w[0]),
                          std::abs((int)((n >> 8) & 255) - w[1]), std::abs((int)(n & 255) - w[2])});
            if (!d) continue;
            bool inText = false;
            for (const TextBox& b : boxes) inText |= x >= b.x0 && x < b.x1 && y >= b.y0 && y < b.y1;
            if (inText) {
                c.inside += 1;
                c.worstInside = std::max(c.worstInside, d);
            } else {
                c.outside += 1;
            }
        }
    SDL_FreeSurface(s);
    return c;
}

int RunnerFrames(const TempDir& dir, const std::string& replay, const std::vector<int>& turns,
                 const std::vector<std::string>& extra) {
    // Turns count from 0, so turn N needs N + 1 frames; `turns` must not be empty.
    std::vector<std::string> args = {"--dir", dir.path,   "--replay",
                                     replay,  "--frames", std::to_string(turns.back() + 1)};
    for (int t : turns) {
        const std::string n = std::to_string(t);
        args.insert(args.end(), {"--shot", n + ":" + (dir / ("shot" + n + ".png")), "--texts",
                                 n + ":" + (dir / ("texts" + n)), "--dump",
                                 n + ":" + (dir / ("dump" + n + ".json"))});
    }
    args.insert(args.end(), extra.begin(), extra.end());
    PrepareMedia(dir);
    return RunHeadless(args);
}

Comparison PageAgainstRunner(Browser& browser, const TempDir& dir, int turn) {
    const std::string n = std::to_string(turn);
    // step takes a count, not a target: a page at 10 turns asked for turn 24 steps 15.
    const int done =
        browser.Evaluate("zentaris.step(" + std::to_string(turn + 1) + " - zentaris.turns())")
            .get<int>();
    if (done != turn + 1)
        throw std::runtime_error("the page stopped after turn " + std::to_string(done) + ": " +
                                 browser.Evaluate("zentaris.errors()").dump());
    return CompareFrame(dir / ("shot" + n + ".png"),
                        Base64(browser.Evaluate("zentaris.frame()").get<std::string>()),
                        TextBoxes(ReadFile(dir / ("texts" + n))));
}

} // namespace zt
