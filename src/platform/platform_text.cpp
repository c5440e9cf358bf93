// Outlined text in the system's fixed-pitch Japanese face. Rendered strings are cached by
// (font, colour, text): re-rendering outlined text every frame would cost more than all
// the rest of a frame.
#include "platform/platform_internal.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <cstdarg>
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

std::vector<Font> fonts(1); // handle 0 is never valid
std::string facePath;
bool textReady = false;
std::unordered_map<std::string, TextImage> cache;
constexpr size_t CacheSoftLimit = 768;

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

void AppendUtf8(std::string& out, unsigned cp) {
    if (cp < 0x80) {
        out += (char)cp;
    } else if (cp < 0x800) {
        out += (char)(0xC0 | (cp >> 6));
        out += (char)(0x80 | (cp & 0x3F));
    } else {
        out += (char)(0xE0 | (cp >> 12));
        out += (char)(0x80 | ((cp >> 6) & 0x3F));
        out += (char)(0x80 | (cp & 0x3F));
    }
}

// printf with the game's name letters: a %c of a code-page-932 single byte becomes its
// half-width Unicode character (0xA1..0xDF -> U+FF61..U+FF9F).
// The result lives in one buffer reused by every call, so drawing allocates nothing once
// the buffer has grown to the longest text.
const std::string& Format(const char* format, va_list* ap) {
    static std::string out;
    out.clear();
    char piece[512];
    for (const char* p = format; *p;) {
        if (*p != '%') {
            out += *p++;
            continue;
        }
        const char* start = p++;
        if (*p == '%') {
            out += '%';
            ++p;
            continue;
        }
        std::string spec(start, 1);
        int stars[2], nstars = 0;
        while (*p && strchr("-+ #0", *p)) spec += *p++;
        if (*p == '*') {
            stars[nstars++] = va_arg(*ap, int);
            spec += *p++;
        }
        while (*p >= '0' && *p <= '9') spec += *p++;
        if (*p == '.') {
            spec += *p++;
            if (*p == '*') {
                stars[nstars++] = va_arg(*ap, int);
                spec += *p++;
            }
            while (*p >= '0' && *p <= '9') spec += *p++;
        }
        std::string length;
        while (*p && strchr("hlLqjzt", *p)) length += *p++;
        char conv = *p ? *p++ : '\0';
        spec += length;
        spec += conv;
        auto emit = [&](auto value) {
            if (nstars == 2)
                snprintf(piece, sizeof piece, spec.c_str(), stars[0], stars[1], value);
            else if (nstars == 1)
                snprintf(piece, sizeof piece, spec.c_str(), stars[0], value);
            else
                snprintf(piece, sizeof piece, spec.c_str(), value);
            out += piece;
        };
        switch (conv) {
        case 'd':
        case 'i':
            if (length == "ll")
                emit(va_arg(*ap, long long));
            else if (length == "l" || length == "z" || length == "j" || length == "t")
                emit(va_arg(*ap, long));
            else
                emit(va_arg(*ap, int));
            break;
        case 'u':
        case 'x':
        case 'X':
        case 'o':
            if (length == "ll")
                emit(va_arg(*ap, unsigned long long));
            else if (length == "l" || length == "z" || length == "j" || length == "t")
                emit(va_arg(*ap, unsigned long));
            else
                emit(va_arg(*ap, unsigned int));
            break;
        case 'f':
        case 'F':
        case 'e':
        case 'E':
        case 'g':
        case 'G':
            if (length == "L")
                emit(va_arg(*ap, long double));
            else
                emit(va_arg(*ap, double));
            break;
        case 's': {
            const char* s = va_arg(*ap, const char*);
            emit(s ? s : "(null)");
            break;
        }
        case 'p':
            emit(va_arg(*ap, void*));
            break;
        case 'c': {
            unsigned c = (unsigned)va_arg(*ap, int) & 0xFF;
            if (c >= 0xA1 && c <= 0xDF)
                AppendUtf8(out, 0xFF61 + (c - 0xA1));
            else if (c >= 0x20 && c < 0x7F)
                out += (char)c;
            else if (c != 0)
                AppendUtf8(out, 0xFFFD);
            break;
        }
        default:
            out.append(start, p);
            break;
        }
        if (out.size() > 4096) break;
    }
    // At most 1023 bytes, cut before a split character.
    if (out.size() > 1023) {
        size_t n = 1023;
        while (n > 0 && ((unsigned char)out[n] & 0xC0) == 0x80) --n;
        out.resize(n);
    }
    return out;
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

int DrawString(int x, int y, unsigned colour, int handle, const std::string& text) {
    const Font* f = GetFont(handle);
    if (textCapture) {
        int size = (handle > 0 && handle < (int)fonts.size()) ? fonts[handle].size : 0;
        fprintf(textCapture, "%d %d %d %u %u %u %s\n", x, y, size, (colour >> 16) & 255,
                (colour >> 8) & 255, colour & 255, text.c_str());
    }
    if (!f || text.empty()) return -1;
    const TextImage* img = Render(handle, *f, colour, text);
    if (img->px.empty()) return -1;
    BlitPixels(img->px.data(), img->w, img->h, x - 1, y - 1, true, false);
    return 0;
}

} // namespace

bool InitText() {
    if (TTF_Init() != 0) {
        fprintf(stderr, "zentaris: cannot start text: %s\n", TTF_GetError());
        return false;
    }
    facePath = FindJapaneseFace();
    if (facePath.empty()) fprintf(stderr, "zentaris: missing font: no font found by fontconfig\n");
    textReady = true;
    return true;
}

void EndText() {
    cache.clear();
    for (Font& f : fonts) {
        if (f.inner) TTF_CloseFont(f.inner);
        if (f.outline) TTF_CloseFont(f.outline);
        if (f.bold) TTF_CloseFont(f.bold);
    }
    fonts.assign(1, Font{});
    if (textReady) TTF_Quit();
    textReady = false;
}

} // namespace plat

using namespace plat;

int CreateFontToHandle(const char*, int size, int thickness, int) {
    if (!textReady || facePath.empty() || size <= 0) return -1;
    Font f;
    f.size = size;
    f.inner = TTF_OpenFont(facePath.c_str(), size);
    f.outline = TTF_OpenFont(facePath.c_str(), size);
    if (!f.inner || !f.outline) {
        if (f.inner) TTF_CloseFont(f.inner);
        if (f.outline) TTF_CloseFont(f.outline);
        LogMissing("font", facePath, TTF_GetError());
        return -1;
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
    fonts.push_back(f);
    return (int)fonts.size() - 1;
}

int PrintfWithFont(int x, int y, unsigned int colour, int font, const char* format, ...) {
    va_list ap;
    va_start(ap, format);
    const std::string& text = Format(format, &ap);
    va_end(ap);
    return DrawString(x, y, colour, font, text);
}

int DrawTextWithFont(int x, int y, const char* text, unsigned int colour, int font, unsigned int,
                     int) {
    return DrawString(x, y, colour, font, text ? text : "");
}

int MeasureTextWithFont(int font, const char* format, ...) {
    va_list ap;
    va_start(ap, format);
    const std::string& text = Format(format, &ap);
    va_end(ap);
    const Font* f = GetFont(font);
    int w = 0, h = 0;
    TTF_Font* measure = f && f->bold ? f->bold : f ? f->inner : nullptr;
    if (!measure || text.empty() || TTF_SizeUTF8(measure, text.c_str(), &w, &h) != 0) return 0;
    return w;
}
