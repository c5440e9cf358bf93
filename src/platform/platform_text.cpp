// Outlined text in the system's fixed-pitch Japanese face, or its proportional sibling for
// running Latin text. Rendered strings are cached by (font, colour, text): re-rendering
// outlined text every frame would cost more than all the rest of a frame.
#include "platform/platform_software.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

namespace plat {
namespace {

struct Font {
    TTF_Font* inner = nullptr;   // the coloured glyphs
    TTF_Font* outline = nullptr; // the same glyphs one pixel fatter, drawn black beneath them
    TTF_Font* bold = nullptr;    // small bold sizes only: measures as the layout expects
    int size = 0;
};

// The library's bold widens every stroke by a tenth of the size, which at small sizes fills
// the counters of W, M and the like. Small bold text is drawn in the regular weight instead,
// thickened by half a pixel to the right.
constexpr int SmallestLibraryBold = 40;

// Pixel x of a glyph row of width w, thickened: each pixel keeps the stronger of its own
// alpha and half of its left neighbour's. x may be w, the column the thickening adds.
uint32_t Thickened(const uint32_t* row, int x, int w) {
    uint32_t own = x < w ? row[x] : 0;
    uint32_t left = x > 0 ? row[x - 1] : 0;
    uint32_t leftA = (left >> 24) / 2;
    if ((own >> 24) >= leftA) return own;
    return leftA << 24 | (left & 0xFFFFFF);
}

struct TextImage {
    int w = 0, h = 0;
    std::vector<uint32_t> px;
    uint64_t lastUsed = 0;
};

std::vector<Font> fonts;                // by handle; the media calls check handles
std::string facePath, proportionalPath; // by FontFace; the second may be the first
bool textReady = false;
std::unordered_map<std::string, TextImage> cache;
constexpr size_t CacheSoftLimit = 768;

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

const Font* GetFont(int handle) {
    if (handle <= 0 || handle >= (int)fonts.size()) return nullptr;
    return fonts[handle].inner ? &fonts[handle] : nullptr;
}

const TextImage* Render(int handle, const Font& f, unsigned colour, const std::string& text) {
    static std::string key; // reused: a hit allocates nothing
    char head[32];
    snprintf(head, sizeof head, "%d:%u:", handle, colour);
    key.assign(head).append(text);
    auto it = cache.find(key);
    if (it != cache.end()) {
        it->second.lastUsed = flipCount;
        return &it->second;
    }
    if (cache.size() >= CacheSoftLimit) {
        // Drop what was not used in this frame or the last one.
        for (auto i = cache.begin(); i != cache.end();)
            i = i->second.lastUsed + 1 < flipCount ? cache.erase(i) : std::next(i);
    }
    SDL_Color black = {0, 0, 0, 255};
    SDL_Color col = {(Uint8)((colour >> 16) & 255), (Uint8)((colour >> 8) & 255),
                     (Uint8)(colour & 255), 255};
    SDL_Surface* o = TTF_RenderUTF8_Blended(f.outline, text.c_str(), black);
    SDL_Surface* in = TTF_RenderUTF8_Blended(f.inner, text.c_str(), col);
    TextImage img;
    if (o && in) {
        SDL_Surface* os = SDL_ConvertSurfaceFormat(o, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_Surface* is = SDL_ConvertSurfaceFormat(in, SDL_PIXELFORMAT_ARGB8888, 0);
        if (os && is) {
            img.w = os->w;
            img.h = os->h;
            img.px.assign((size_t)img.w * img.h, 0);
            for (int y = 0; y < os->h; ++y)
                memcpy(&img.px[(size_t)y * img.w], (uint8_t*)os->pixels + (size_t)y * os->pitch,
                       (size_t)os->w * 4);
            // The coloured glyphs over the black outline, one pixel in.
            bool thicken = f.bold != nullptr;
            int innerW = is->w + (thicken ? 1 : 0);
            for (int y = 0; y < is->h && y + 1 < img.h; ++y) {
                const uint32_t* src =
                    (const uint32_t*)((uint8_t*)is->pixels + (size_t)y * is->pitch);
                for (int x = 0; x < innerW && x + 1 < img.w; ++x) {
                    uint32_t s = thicken ? Thickened(src, x, is->w) : src[x], sa = s >> 24;
                    if (!sa) continue;
                    uint32_t& d = img.px[(size_t)(y + 1) * img.w + x + 1];
                    uint32_t da = d >> 24;
                    uint32_t outA = sa + da * (255 - sa) / 255;
                    auto ch = [&](int sh) { return (((s >> sh) & 255) * sa / outA) & 255; };
                    d = (outA << 24) | (ch(16) << 16) | (ch(8) << 8) | ch(0);
                }
            }
        }
        if (os) SDL_FreeSurface(os);
        if (is) SDL_FreeSurface(is);
    }
    if (o) SDL_FreeSurface(o);
    if (in) SDL_FreeSurface(in);
    img.lastUsed = flipCount;
    return &cache.emplace(key, std::move(img)).first->second;
}

} // namespace

void StartText() {
    if (TTF_Init() != 0) {
        fprintf(stderr, "zentaris: cannot start text: %s\n", TTF_GetError());
        return;
    }
    facePath = FindJapaneseFace();
    if (facePath.empty()) fprintf(stderr, "zentaris: missing font: no font found by fontconfig\n");
    proportionalPath.clear();
    textReady = true;
}

void EndText() {
    cache.clear();
    for (Font& f : fonts) {
        if (f.inner) TTF_CloseFont(f.inner);
        if (f.outline) TTF_CloseFont(f.outline);
        if (f.bold) TTF_CloseFont(f.bold);
    }
    fonts.clear();
    if (textReady) TTF_Quit();
    textReady = false;
}

bool OpenTextFont(int handle, int size, int thickness, FontFace face) {
    if (!textReady || facePath.empty()) return false;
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
    // Thickness is weight / 100: 6 and above is drawn bold.
    bool bold = thickness >= 6;
    if (bold && size < SmallestLibraryBold) {
        f.bold = TTF_OpenFont(path.c_str(), size);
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

int DrawTextAt(int x, int y, uint32_t colour, int handle, const std::string& text) {
    const Font* f = GetFont(handle);
    if (!f) return -1;
    const TextImage* img = Render(handle, *f, colour, text);
    if (img->px.empty()) return -1;
    BlitPixels(img->px.data(), img->w, img->h, x - 1, y - 1, true, false);
    return 0;
}

int MeasureTextWidth(int handle, const std::string& text) {
    const Font* f = GetFont(handle);
    int w = 0, h = 0;
    TTF_Font* measure = f && f->bold ? f->bold : f ? f->inner : nullptr;
    if (!measure || text.empty() || TTF_SizeUTF8(measure, text.c_str(), &w, &h) != 0) return 0;
    return w;
}

} // namespace plat
