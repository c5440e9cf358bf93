// Outlined text in the system's fixed-pitch Japanese face through SDL_ttf and fontconfig:
// each string rendered as the glyphs' coverage and the same glyphs one pixel fatter, which
// the software renderer composes and caches.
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

std::string FindJapaneseFace() {
    if (!FcInit()) return "";
    std::string path;
    FcPattern* pat = FcNameParse((const FcChar8*)"monospace:lang=ja");
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult res;
    FcPattern* match = FcFontMatch(nullptr, pat, &res);
    if (match) {
        FcChar8* file = nullptr;
        FcLangSet* langs = nullptr;
        bool japanese = FcPatternGetLangSet(match, FC_LANG, 0, &langs) == FcResultMatch &&
                        FcLangSetHasLang(langs, (const FcChar8*)"ja") == FcLangEqual;
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
            path = (const char*)file;
            if (!japanese)
                fprintf(stderr,
                        "zentaris: missing Japanese fixed-pitch font (fonts-ipafont-gothic); "
                        "using %s\n",
                        path.c_str());
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pat);
    return path;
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

    bool OpenFont(int handle, int size, int thickness) override {
        if (!ready || facePath.empty()) return false;
        Font f;
        f.inner = TTF_OpenFont(facePath.c_str(), size);
        f.outline = TTF_OpenFont(facePath.c_str(), size);
        if (!f.inner || !f.outline) {
            if (f.inner) TTF_CloseFont(f.inner);
            if (f.outline) TTF_CloseFont(f.outline);
            LogMissing("font", facePath, TTF_GetError());
            return false;
        }
        // Thickness is weight / 100: 6 and above is drawn bold.
        bool bold = thickness >= 6;
        if (bold && size < SmallestLibraryBold) {
            f.bold = TTF_OpenFont(facePath.c_str(), size);
            if (f.bold) {
                TTF_SetFontStyle(f.bold, TTF_STYLE_BOLD);
                TTF_SetFontHinting(f.bold, TTF_HINTING_LIGHT);
            }
            bold = false;
        }
        int style = bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL;
        TTF_SetFontStyle(f.inner, style);
        TTF_SetFontStyle(f.outline, style);
        TTF_SetFontOutline(f.outline, 1);
        TTF_SetFontHinting(f.inner, TTF_HINTING_LIGHT);
        TTF_SetFontHinting(f.outline, TTF_HINTING_LIGHT);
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

    std::vector<Font> fonts; // by handle; the media calls check handles
    std::string facePath;
    bool ready = false;
};

} // namespace

std::unique_ptr<TextFace> MakeTtfText() {
    return std::make_unique<TtfText>();
}

} // namespace plat
