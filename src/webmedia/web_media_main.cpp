// SPDX-License-Identifier: MIT
// zentaris-web-media: the media of the web version made with the window's own code.
//
// zentaris-web-media png IN OUT: a picture decoded as the game decodes it (SDL_image) and
// written as PNG, so a JPEG reaches the browser with the very pixels libjpeg gives.
//
// zentaris-web-media glyphs OUT SIZE THICKNESS CHARS [proportional]: renders every character of
// the UTF-8 file CHARS in the game's font of that size and thickness (in the fixed-pitch face, or
// the proportional one) with the window's own text code (SDL_ttf, the outline font beside the
// glyphs), and writes OUT.png (each glyph in a cell: red the glyphs' coverage, alpha the
// outline's) and OUT.txt (the metrics, one glyph a line), for the browser's text to draw exactly
// the same pixels without SDL_ttf.
//
// The browser puts strings together from these single glyphs as SDL_ttf does: each glyph's
// image at its pen position, coverages combined by OR, top-aligned; the pen moves by the
// difference between a doubled glyph's width and a single one's. Measured widths follow the
// same rule with the font the window measures with.
#include "platform/platform_backends.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Characters(const std::string& text) {
    std::set<std::string> seen;
    std::vector<std::string> out;
    for (size_t i = 0; i < text.size();) {
        unsigned char c = (unsigned char)text[i];
        size_t len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        std::string ch = text.substr(i, len);
        i += len;
        if ((unsigned char)ch[0] >= 0x20 && seen.insert(ch).second) out.push_back(ch);
    }
    return out;
}

unsigned CodePoint(const std::string& ch) {
    unsigned char c = (unsigned char)ch[0];
    if (c < 0x80) return c;
    unsigned cp = c & (c < 0xE0 ? 0x1F : c < 0xF0 ? 0x0F : 0x07);
    for (size_t i = 1; i < ch.size(); ++i) cp = cp << 6 | ((unsigned char)ch[i] & 0x3F);
    return cp;
}

struct Glyph {
    unsigned cp;
    int measureAdvance, measureWidth, drawAdvance;
    // Where the glyph's images and measured box start left of its pen position: 0, or the
    // ink that reaches back into the glyph before it (the proportional face's A, Y, W...).
    int innerLead, outlineLead, measureLead;
    plat::TextMasks masks;
    int x = 0, y = 0; // its cell in the atlas
};

int Png(const char* in, const char* out) {
    SDL_Surface* s = IMG_Load(in);
    if (!s) {
        fprintf(stderr, "zentaris-web-media: %s: %s\n", in, IMG_GetError());
        return 1;
    }
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    int r = argb ? IMG_SavePNG(argb, out) : -1;
    if (argb) SDL_FreeSurface(argb);
    return r == 0 ? 0 : 1;
}

int Glyphs(char** argv, FontFace face) {
    const std::string out = argv[0];
    const int size = atoi(argv[1]), thickness = atoi(argv[2]);
    std::ifstream in(argv[3], std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (!in || size <= 0) {
        fprintf(stderr, "zentaris-web-media: cannot read %s\n", argv[3]);
        return 2;
    }
    std::unique_ptr<plat::TextFace> ttf = plat::MakeTtfText();
    ttf->Start();
    if (!ttf->OpenFont(1, size, thickness, face)) {
        fprintf(stderr, "zentaris-web-media: no font of size %d\n", size);
        return 1;
    }
    // A space has no ink: after one, a glyph's lead is what its image comes short of the
    // space's and its own widths side by side.
    plat::TextMasks space;
    if (!ttf->Render(1, " ", space)) return 1;
    const int spaceMeasure = ttf->Measure(1, " ");
    std::vector<Glyph> glyphs;
    for (const std::string& ch : Characters(text.str())) {
        Glyph g;
        plat::TextMasks two, spaced;
        if (!ttf->Render(1, ch, g.masks) || !ttf->Render(1, ch + ch, two) ||
            !ttf->Render(1, " " + ch, spaced)) {
            fprintf(stderr, "zentaris-web-media: cannot render U+%04X\n", CodePoint(ch));
            continue;
        }
        g.cp = CodePoint(ch);
        g.measureWidth = ttf->Measure(1, ch);
        g.measureAdvance = ttf->Measure(1, ch + ch) - g.measureWidth;
        g.drawAdvance = two.innerW - g.masks.innerW;
        g.innerLead = std::min(0, spaced.innerW - space.innerW - g.masks.innerW);
        g.outlineLead = std::min(0, spaced.outlineW - space.outlineW - g.masks.outlineW);
        g.measureLead = std::min(0, ttf->Measure(1, " " + ch) - spaceMeasure - g.measureWidth);
        glyphs.push_back(std::move(g));
    }
    if (glyphs.empty()) return 1;
    // Shelves of cells, as wide as the widest outline, 32 to a row at most.
    int cellW = 1, cellH = 1;
    for (const Glyph& g : glyphs) {
        cellW = std::max({cellW, g.masks.outlineW, g.masks.innerW});
        cellH = std::max({cellH, g.masks.outlineH, g.masks.innerH});
    }
    const int perRow = std::max(1, std::min(32, 4096 / cellW));
    const int rows = ((int)glyphs.size() + perRow - 1) / perRow;
    SDL_Surface* atlas = SDL_CreateRGBSurfaceWithFormat(
        0, perRow * cellW, std::max(1, rows) * cellH, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!atlas) return 1;
    SDL_FillRect(atlas, nullptr, 0);
    FILE* metrics = fopen((out + ".txt").c_str(), "w");
    if (!metrics) return 1;
    fprintf(metrics, "zentaris-glyphs 2 %d %d %d\n", size, thickness, glyphs.front().masks.thicken);
    for (size_t i = 0; i < glyphs.size(); ++i) {
        Glyph& g = glyphs[i];
        g.x = (int)(i % perRow) * cellW;
        g.y = (int)(i / perRow) * cellH;
        const plat::TextMasks& m = g.masks;
        for (int y = 0; y < cellH; ++y) {
            uint32_t* row = (uint32_t*)((uint8_t*)atlas->pixels + (size_t)(g.y + y) * atlas->pitch);
            for (int x = 0; x < cellW; ++x) {
                uint32_t inner =
                    x < m.innerW && y < m.innerH ? m.inner[(size_t)y * m.innerW + x] : 0;
                uint32_t outline =
                    x < m.outlineW && y < m.outlineH ? m.outline[(size_t)y * m.outlineW + x] : 0;
                row[g.x + x] = outline << 24 | inner << 16;
            }
        }
        fprintf(metrics, "%u %d %d %d %d %d %d %d %d %d %d %d %d\n", g.cp, g.measureAdvance,
                g.measureWidth, g.drawAdvance, g.x, g.y, m.innerW, m.innerH, m.outlineW, m.outlineH,
                g.innerLead, g.outlineLead, g.measureLead);
    }
    bool ok = fclose(metrics) == 0 && IMG_SavePNG(atlas, (out + ".png").c_str()) == 0;
    SDL_FreeSurface(atlas);
    ttf->End();
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 4 && !strcmp(argv[1], "png")) return Png(argv[2], argv[3]);
    if ((argc == 6 || (argc == 7 && !strcmp(argv[6], "proportional"))) &&
        !strcmp(argv[1], "glyphs"))
        return Glyphs(argv + 2, argc == 7 ? FaceProportional : FaceFixed);
    fprintf(stderr, "usage: zentaris-web-media png IN OUT | "
                    "glyphs OUT SIZE THICKNESS CHARS [proportional]\n");
    return 2;
}
