// SPDX-License-Identifier: MIT
// Outlined text in the system's fixed-pitch Japanese face, or its proportional sibling for
// running Latin text, through SDL_ttf and fontconfig: each string rendered as the glyphs'
// coverage and the same glyphs one pixel fatter, which the software renderer composes and
// caches.
#include "platform/platform_internal.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <cstring>
#include <string>
#include <vector>

namespace plat {
namespace {

struct Font {
    TTF_Font* inner = nullptr;   // the coloured glyphs
    TTF_Font* outline = nullptr; // the same glyphs one pixel fatter, drawn black beneath them
    TTF_Font* bold = nullptr;    // small bold sizes only: measures as the layout expects
};

// The library's bold widens every stroke by a tenth of the size, which at small sizes fills
// the counters of W, M and the like. Small bold text is drawn in the regular weight instead,
// thickened by half a pixel to the right.
constexpr int SmallestLibraryBold = 40;

// What fontconfig picks for a pattern: the file, whether it covers Japanese, and whether
// its glyphs have widths of their own.
struct FaceMatch {
    std::string file;
    bool japanese = false, proportional = true;
};

FaceMatch MatchFace(const char* pattern) {
    FaceMatch found;
    FcPattern* pat = FcNameParse((const FcChar8*)pattern);
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult res;
    FcPattern* match = FcFontMatch(nullptr, pat, &res);
    if (match) {
        FcChar8* file = nullptr;
        FcLangSet* langs = nullptr;
        int spacing = FC_PROPORTIONAL;
        FcPatternGetInteger(match, FC_SPACING, 0, &spacing);
        found.proportional = spacing == FC_PROPORTIONAL;
        found.japanese = FcPatternGetLangSet(match, FC_LANG, 0, &langs) == FcResultMatch &&
                         FcLangSetHasLang(langs, (const FcChar8*)"ja") == FcLangEqual;
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
            found.file = (const char*)file;
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pat);
    return found;
}

std::string FindJapaneseFace() {
    if (!FcInit()) return "";
    const FaceMatch m = MatchFace("monospace:lang=ja");
    if (!m.file.empty() && !m.japanese)
        fprintf(stderr,
                "zentaris: missing Japanese fixed-pitch font (fonts-ipafont-gothic); using %s\n",
                m.file.c_str());
    return m.file;
}

// IPAGothic's proportional sibling from the same package. Without it the fixed face draws
// every text, which still shows every word, only wider.
std::string FindProportionalFace() {
    const FaceMatch m = MatchFace("IPAPGothic:lang=ja");
    if (m.japanese && m.proportional) return m.file;
    fprintf(stderr, "zentaris: missing proportional Japanese font (fonts-ipafont-gothic); "
                    "running text in the fixed-pitch face\n");
    return "";
}

// The alpha of a rendered surface, row by row.
bool Coverage(SDL_Surface* rendered, int& w, int& h, std::vector<uint8_t>& alpha) {
    if (!rendered) return false;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(rendered);
    if (!s) return false;
    w = s->w;
    h = s->h;
    alpha.resize((size_t)w * h);
    for (int y = 0; y < h; ++y) {
        const uint32_t* row = (const uint32_t*)((const uint8_t*)s->pixels + (size_t)y * s->pitch);
        for (int x = 0; x < w; ++x) alpha[(size_t)y * w + x] = (uint8_t)(row[x] >> 24);
    }
    SDL_FreeSurface(s);
    return true;
}

class TtfText : public TextFace {
  public:
    void Start() override {
        if (TTF_Init() != 0) {
            fprintf(stderr, "zentaris: cannot start text: %s\n", TTF_GetError());
            return;
        }
        facePath = FindJapaneseFace();
        if (facePath.empty())
            fprintf(stderr, "zentaris: missing font: no font found by fontconfig\n");
        proportionalPath.clear();
        ready = true;
    }

    void End() override {
        for (Font& f : fonts) {
            if (f.inner) TTF_CloseFont(f.inner);
            if (f.outline) TTF_CloseFont(f.outline);
            if (f.bold) TTF_CloseFont(f.bold);
        }
        fonts.clear();
        if (ready) TTF_Quit();
        ready = false;
    }

    bool OpenFont(int handle, int size, int thickness, FontFace face) override {
        if (!ready || facePath.empty()) return false;
        // Looked up with the first proportional font, once per start of the text.
        if (face == FaceProportional && proportionalPath.empty()) {
            proportionalPath = FindProportionalFace();
            if (proportionalPath.empty()) proportionalPath = facePath;
        }
        const std::string& path = face == FaceProportional ? proportionalPath : facePath;
        Font f;
        f.inner = TTF_OpenFont(path.c_str(), size);
        f.outline = TTF_OpenFont(path.c_str(), size);
        if (!f.inner || !f.outline) {
            if (f.inner) TTF_CloseFont(f.inner);
            if (f.outline) TTF_CloseFont(f.outline);
            LogMissing("font", path, TTF_GetError());
            return false;
        }
        // The proportional face is hinted fully and not kerned: its glyphs then advance by
        // whole pixels, so a string is its glyphs side by side, as the browser's glyph
        // atlases put it together. Light hinting would place them at fractions of a pixel.
        const int hinting = face == FaceProportional ? TTF_HINTING_NORMAL : TTF_HINTING_LIGHT;
        // Thickness is weight / 100: 6 and above is drawn bold.
        bool bold = thickness >= 6;
        if (bold && size < SmallestLibraryBold) {
            f.bold = TTF_OpenFont(path.c_str(), size);
            if (f.bold) {
                TTF_SetFontStyle(f.bold, TTF_STYLE_BOLD);
                TTF_SetFontHinting(f.bold, hinting);
            }
            bold = false;
        }
        int style = bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL;
        TTF_SetFontStyle(f.inner, style);
        TTF_SetFontStyle(f.outline, style);
        TTF_SetFontOutline(f.outline, 1);
        TTF_SetFontHinting(f.inner, hinting);
        TTF_SetFontHinting(f.outline, hinting);
        if (face == FaceProportional)
            for (TTF_Font* k : {f.inner, f.outline, f.bold})
                if (k) TTF_SetFontKerning(k, 0);
        if ((int)fonts.size() <= handle) fonts.resize(handle + 1);
        fonts[handle] = f;
        return true;
    }

    bool Render(int handle, const std::string& text, TextMasks& out) override {
        const Font* f = Get(handle);
        if (!f) return false;
        const SDL_Color black = {0, 0, 0, 255}, white = {255, 255, 255, 255};
        out.thicken = f->bold != nullptr;
        return Coverage(TTF_RenderUTF8_Blended(f->outline, text.c_str(), black), out.outlineW,
                        out.outlineH, out.outline) &&
               Coverage(TTF_RenderUTF8_Blended(f->inner, text.c_str(), white), out.innerW,
                        out.innerH, out.inner);
    }

    int Measure(int handle, const std::string& text) override {
        const Font* f = Get(handle);
        int w = 0, h = 0;
        TTF_Font* measure = f && f->bold ? f->bold : f ? f->inner : nullptr;
        if (!measure || text.empty() || TTF_SizeUTF8(measure, text.c_str(), &w, &h) != 0) return 0;
        return w;
    }

  private:
    const Font* Get(int handle) const {
        if (handle <= 0 || handle >= (int)fonts.size()) return nullptr;
        return fonts[handle].inner ? &fonts[handle] : nullptr;
    }

    std::vector<Font> fonts;                // by handle; the media calls check handles
    std::string facePath, proportionalPath; // by FontFace; the second may be the first
    bool ready = false;
};

} // namespace

std::unique_ptr<TextFace> MakeTtfText() {
    return std::make_unique<TtfText>();
}

} // namespace plat
