// SPDX-License-Identifier: MIT
// Text from glyph atlases made at build time by zentaris-web-media with the window's own text
// code, for platforms without SDL_ttf (the browser). A string is put together as SDL_ttf
// does it: each glyph's coverage at its pen position (less its lead), combined by OR,
// top-aligned, the whole starting at the leftmost ink or the first pen position; so the
// pixels and the measured widths are the window's.
#include "platform/platform_internal.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

namespace plat {
namespace {

struct AtlasGlyph {
    int measureAdvance, measureWidth, drawAdvance;
    int x, y, innerW, innerH, outlineW, outlineH;
    int innerLead, outlineLead, measureLead; // its images' and box's start left of its pen
};

struct AtlasFont {
    bool thicken = false;
    int w = 0, h = 0;
    std::vector<uint32_t> px; // the atlas: red the glyphs' coverage, alpha the outline's
    std::unordered_map<unsigned, AtlasGlyph> glyphs;
};

// The code points of a UTF-8 string; a broken sequence gives U+FFFD.
void Decode(const std::string& text, std::vector<unsigned>& out) {
    out.clear();
    for (size_t i = 0; i < text.size();) {
        unsigned char c = (unsigned char)text[i];
        size_t len = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 0;
        if (!len || i + len > text.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        unsigned cp = len == 1 ? c : c & (0x7F >> len);
        for (size_t k = 1; k < len; ++k) cp = cp << 6 | ((unsigned char)text[i + k] & 0x3F);
        out.push_back(cp);
        i += len;
    }
}

class AtlasText : public TextFace {
  public:
    explicit AtlasText(std::unique_ptr<PictureCodec> codec) : codec(std::move(codec)) {}

    void Start() override { codec->Start(); }
    void End() override {
        fonts.clear();
        codec->End();
    }

    bool OpenFont(int handle, int size, int thickness, FontFace face) override {
        char name[64];
        snprintf(name, sizeof name, "media/glyphs-%s%d-%d", face == FaceProportional ? "p-" : "",
                 size, thickness);
        AtlasFont f;
        if (!Load(name, f)) {
            LogMissing("glyphs", std::string(name) + ".txt");
            // As in the window: without the proportional face the fixed one draws its texts.
            return face == FaceProportional && OpenFont(handle, size, thickness, FaceFixed);
        }
        if ((int)fonts.size() <= handle) fonts.resize(handle + 1);
        fonts[handle] = std::move(f);
        return true;
    }

    bool Render(int handle, const std::string& text, TextMasks& out) override {
        const AtlasFont* f = Get(handle);
        if (!f) return false;
        Glyphs(*f, text);
        int pen = 0, innerLeft = 0, outlineLeft = 0, innerRight = 0, outlineRight = 0;
        int innerH = 0, outlineH = 0;
        for (const AtlasGlyph* g : line) {
            innerLeft = std::min(innerLeft, pen + g->innerLead);
            outlineLeft = std::min(outlineLeft, pen + g->outlineLead);
            innerRight = std::max(innerRight, pen + g->innerLead + g->innerW);
            outlineRight = std::max(outlineRight, pen + g->outlineLead + g->outlineW);
            innerH = std::max(innerH, g->innerH);
            outlineH = std::max(outlineH, g->outlineH);
            pen += g->drawAdvance;
        }
        const int innerW = innerRight - innerLeft, outlineW = outlineRight - outlineLeft;
        if (innerW <= 0 || outlineW <= 0) return false;
        out.thicken = f->thicken;
        out.innerW = innerW;
        out.innerH = innerH;
        out.outlineW = outlineW;
        out.outlineH = outlineH;
        out.inner.assign((size_t)innerW * innerH, 0);
        out.outline.assign((size_t)outlineW * outlineH, 0);
        pen = 0;
        for (const AtlasGlyph* g : line) {
            const int ox = pen + g->outlineLead - outlineLeft, ix = pen + g->innerLead - innerLeft;
            for (int y = 0; y < g->outlineH; ++y)
                for (int x = 0; x < g->outlineW; ++x)
                    out.outline[(size_t)y * outlineW + ox + x] |=
                        (uint8_t)(f->px[(size_t)(g->y + y) * f->w + g->x + x] >> 24);
            for (int y = 0; y < g->innerH; ++y)
                for (int x = 0; x < g->innerW; ++x)
                    out.inner[(size_t)y * innerW + ix + x] |=
                        (uint8_t)(f->px[(size_t)(g->y + y) * f->w + g->x + x] >> 16);
            pen += g->drawAdvance;
        }
        return true;
    }

    int Measure(int handle, const std::string& text) override {
        const AtlasFont* f = Get(handle);
        if (!f) return 0;
        Glyphs(*f, text);
        int pen = 0, left = 0, right = 0;
        for (const AtlasGlyph* g : line) {
            left = std::min(left, pen + g->measureLead);
            right = std::max(right, pen + g->measureLead + g->measureWidth);
            pen += g->measureAdvance;
        }
        return right - left;
    }

  private:
    bool Load(const std::string& name, AtlasFont& f) {
        FILE* in = fopen(ResolvePath((name + ".txt").c_str()).c_str(), "r");
        if (!in) return false;
        int version = 0, size = 0, thickness = 0, thicken = 0;
        bool ok =
            fscanf(in, "zentaris-glyphs %d %d %d %d", &version, &size, &thickness, &thicken) == 4 &&
            version == 2;
        unsigned cp;
        AtlasGlyph g;
        while (ok &&
               fscanf(in, "%u %d %d %d %d %d %d %d %d %d %d %d %d", &cp, &g.measureAdvance,
                      &g.measureWidth, &g.drawAdvance, &g.x, &g.y, &g.innerW, &g.innerH,
                      &g.outlineW, &g.outlineH, &g.innerLead, &g.outlineLead, &g.measureLead) == 13)
            f.glyphs[cp] = g;
        fclose(in);
        f.thicken = thicken != 0;
        if (!ok || f.glyphs.empty() || !codec->Decode((name + ".png").c_str(), f.w, f.h, f.px))
            return false;
        for (const auto& e : f.glyphs) {
            const AtlasGlyph& a = e.second;
            if (a.x < 0 || a.y < 0 || a.x + std::max(a.innerW, a.outlineW) > f.w ||
                a.y + std::max(a.innerH, a.outlineH) > f.h)
                return false;
        }
        return true;
    }

    const AtlasFont* Get(int handle) const {
        return handle > 0 && handle < (int)fonts.size() && !fonts[handle].glyphs.empty()
                   ? &fonts[handle]
                   : nullptr;
    }

    // The string's glyphs into `line`; characters the atlas lacks show as U+FFFD, or not.
    void Glyphs(const AtlasFont& f, const std::string& text) {
        Decode(text, codes);
        line.clear();
        for (unsigned cp : codes) {
            auto it = f.glyphs.find(cp);
            if (it == f.glyphs.end()) it = f.glyphs.find(0xFFFD);
            if (it != f.glyphs.end()) line.push_back(&it->second);
        }
    }

    std::unique_ptr<PictureCodec> codec;
    std::vector<AtlasFont> fonts; // by handle
    std::vector<unsigned> codes;
    std::vector<const AtlasGlyph*> line;
};

} // namespace

std::unique_ptr<TextFace> MakeAtlasText(std::unique_ptr<PictureCodec> codec) {
    return std::make_unique<AtlasText>(std::move(codec));
}

} // namespace plat
