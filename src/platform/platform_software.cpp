// SPDX-License-Identifier: MIT
// The software renderer of the window, the off-screen runner and the browser: pictures,
// shapes and text drawn into the back buffer, with the brightness applied as they are
// drawn. Drawing on the CPU keeps them pixel-identical and makes the thousands of single
// pixels of the dish cheap. Pictures are decoded and text rendered by the flavour's codec
// and text face.
#include "platform/platform_software.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace plat {
namespace {

// Draws pictures, shapes and text into the shared backBuffer. The renderer loads a picture through
// the codec, measures the inked extent of its rows and keeps it by handle; drawing looks it up and
// passes it to BlitPixels, which clips, shades and blends. Strings end the same way: TextCache
// gets masks from the text face, ComposeText makes a picture of them, and later draws reuse it.
// Shapes shade their colour first and write through Put or HLine, which clip to the screen.
struct Image {
    int w = 0, h = 0;
    std::vector<uint32_t> px; // 0xAARRGGBB, straight alpha
    BlitSpans spans;          // where each row has ink, so portraits skip their empty margins
};

// Fills the per-row extents of non-transparent pixels, and whether the picture is opaque.
void MeasureSpans(Image& img) {
    img.spans.first.assign(img.h, 0);
    img.spans.last.assign(img.h, -1);
    img.spans.opaque = true;
    for (int y = 0; y < img.h; ++y) {
        const uint32_t* row = &img.px[(size_t)y * img.w];
        int first = -1, last = -1;
        for (int x = 0; x < img.w; ++x) {
            uint32_t a = row[x] >> 24;
            if (a != 255) img.spans.opaque = false;
            if (a == 0) continue;
            if (first < 0) first = x;
            last = x;
        }
        // A row without ink gets first = w and last = -1, and BlitPixels skips a row whose last is
        // below its first.
        img.spans.first[y] = first < 0 ? img.w : first;
        img.spans.last[y] = last;
    }
}

inline void Put(int x, int y, uint32_t shaded) {
    // As unsigned, a negative coordinate becomes a huge one, so one comparison checks both ends of
    // the range.
    if ((unsigned)x < (unsigned)ScreenWidth && (unsigned)y < (unsigned)ScreenHeight)
        backBuffer[y * ScreenWidth + x] = shaded;
}

// Both ends are included and may come in either order. A span wholly off one side ends up with x1
// > x2 after the clamping, so the loop writes nothing.
void HLine(int x1, int x2, int y, uint32_t shaded) {
    if ((unsigned)y >= (unsigned)ScreenHeight) return;
    if (x1 > x2) std::swap(x1, x2);
    x1 = std::max(x1, 0);
    x2 = std::min(x2, ScreenWidth - 1);
    uint32_t* row = backBuffer + y * ScreenWidth;
    for (int x = x1; x <= x2; ++x) row[x] = shaded;
}

// Mixes by a out of 255 and leaves the top byte zero. A channel of 200 over 100 with a = 51 gives
// (200 * 51 + 100 * 204) / 255 = 120.
inline uint32_t Blend(uint32_t dst, uint32_t src, uint32_t a) {
    uint32_t ia = 255 - a;
    uint32_t r = (((src >> 16) & 255) * a + ((dst >> 16) & 255) * ia) / 255;
    uint32_t g = (((src >> 8) & 255) * a + ((dst >> 8) & 255) * ia) / 255;
    uint32_t b = ((src & 255) * a + (dst & 255) * ia) / 255;
    return (r << 16) | (g << 8) | b;
}

} // namespace

void BlitPixels(const uint32_t* px, int w, int h, int x, int y, bool transparent, bool mirrored,
                const BlitSpans* spans) {
    // The visible part as half-open ranges. Everything below relies on it: source rows and columns
    // are found by subtracting x and y, so they stay inside the picture.
    int x0 = std::max(0, x), x1 = std::min(ScreenWidth, x + w);
    int y0 = std::max(0, y), y1 = std::min(ScreenHeight, y + h);
    if (x0 >= x1 || y0 >= y1) return;
    bool plain = (brightR & brightG & brightB) == 255;
    bool opaque = !transparent || (spans && spans->opaque);
    for (int dy = y0; dy < y1; ++dy) {
        const uint32_t* src = px + (size_t)(dy - y) * w;
        uint32_t* dst = backBuffer + dy * ScreenWidth;
        int from = x0, to = x1; // screen columns to visit on this row
        if (spans && !opaque) {
            int first = spans->first[dy - y], last = spans->last[dy - y];
            if (last < first) continue;
            // Mirroring swaps the ends of the inked span. With w = 10 and ink in columns 2 to 6,
            // the mirrored ink covers columns 3 to 7 from x.
            int a = mirrored ? x + (w - 1 - last) : x + first;
            int b = mirrored ? x + (w - 1 - first) : x + last;
            from = std::max(from, a);
            to = std::min(to, b + 1);
        }
        if (opaque && plain && !mirrored) { // backgrounds: a straight copy
            const uint32_t* s = src + (from - x);
            for (int dx = from; dx < to; ++dx) dst[dx] = *s++ & 0xFFFFFF;
            continue;
        }
        for (int dx = from; dx < to; ++dx) {
            int sx = mirrored ? (w - 1 - (dx - x)) : (dx - x);
            uint32_t s = src[sx];
            // When the caller asks for no transparency the stored alpha is ignored, so even pixels
            // with alpha 0 are drawn solid.
            uint32_t a = opaque ? 255 : (s >> 24);
            if (a == 0) continue;
            uint32_t c = plain ? (s & 0xFFFFFF) : Shade(s);
            // Only the source is shaded, because what is already in the back buffer was shaded
            // when it was drawn; shading after the blend would darken it twice.
            dst[dx] = a == 255 ? c : Blend(dst[dx], c, a);
        }
    }
}

namespace {

void Line(int x1, int y1, int x2, int y2, uint32_t colour) {
    // Bresenham; the end point itself is not drawn.
    uint32_t c = Shade(colour);
    int dx = std::abs(x2 - x1), sx = x1 < x2 ? 1 : -1;
    int dy = -std::abs(y2 - y1), sy = y1 < y2 ? 1 : -1;
    // dy is kept negative, so err balances both axes in one number and each test below can step
    // its own axis. From (0, 0) to (3, 1) err starts at 2 and the pixels are (0, 0), (1, 0) and
    // (2, 1).
    int err = dx + dy;
    // A line of no length would draw nothing in the loop below, so it is given its one pixel here.
    if (dx == 0 && dy == 0) {
        Put(x1, y1, c);
        return;
    }
    while (!(x1 == x2 && y1 == y2)) {
        Put(x1, y1, c);
        int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x1 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y1 += sy;
        }
    }
}

// The larger x and y are excluded: from 10 to 14 the columns are 10 to 13, and equal coordinates
// draw nothing. The swaps come first so that this holds for corners given in any order.
void Rect(int x1, int y1, int x2, int y2, uint32_t colour, bool filled) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    if (x1 == x2 || y1 == y2) return;
    uint32_t c = Shade(colour);
    if (filled) {
        // Rows are clamped here so that a tall rectangle does not loop over rows off the screen;
        // HLine clamps the columns.
        for (int y = std::max(y1, 0); y < std::min(y2, ScreenHeight); ++y) HLine(x1, x2 - 1, y, c);
        return;
    }
    HLine(x1, x2 - 1, y1, c);
    HLine(x1, x2 - 1, y2 - 1, c);
    for (int y = y1; y < y2; ++y) {
        Put(x1, y, c);
        Put(x2 - 1, y, c);
    }
}

void Disc(int cx, int cy, int r, uint32_t colour, bool filled) {
    uint32_t c = Shade(colour);
    if (filled) {
        for (int dy = -r; dy <= r; ++dy) {
            if ((unsigned)(cy + dy) >= (unsigned)ScreenHeight) continue;
            // The 0.25 * r widens the rows slightly, so the top is not a lone pixel. With r = 4,
            // the row at dy = 4 has half = 1, three pixels, and the middle row has half = 4. It
            // also keeps the root's argument from going negative, as dy never exceeds r.
            int half = (int)std::sqrt((double)r * r - (double)dy * dy + 0.25 * r);
            HLine(cx - half, cx + half, cy + dy, c);
        }
        return;
    }
    // Midpoint circle.
    int x = r, y = 0, err = 1 - r;
    // Walks one eighth of the circle, from (r, 0) to the diagonal, and mirrors each point eight
    // ways. The sign of err tells whether x stays or moves in by one. Points on the axes and the
    // diagonal are written more than once, which is harmless as Put overwrites and does not blend.
    while (x >= y) {
        const int pts[8][2] = {{x, y},   {y, x},   {-y, x}, {-x, y},
                               {-x, -y}, {-y, -x}, {y, -x}, {x, -y}};
        for (auto& p : pts) Put(cx + p[0], cy + p[1], c);
        ++y;
        if (err < 0) {
            err += 2 * y + 1;
        } else {
            --x;
            err += 2 * (y - x) + 1;
        }
    }
}

void Tri(int x1, int y1, int x2, int y2, int x3, int y3, uint32_t colour, bool filled) {
    if (!filled) {
        // Each side leaves out its end point, but the next side starts there, so all three corners
        // are drawn.
        Line(x1, y1, x2, y2, colour);
        Line(x2, y2, x3, y3, colour);
        Line(x3, y3, x1, y1, colour);
        return;
    }
    uint32_t c = Shade(colour);
    int minX = std::max(std::min({x1, x2, x3}), 0),
        maxX = std::min(std::max({x1, x2, x3}), ScreenWidth - 1);
    int minY = std::max(std::min({y1, y2, y3}), 0),
        maxY = std::min(std::max({y1, y2, y3}), ScreenHeight - 1);
    // Twice the signed area. Zero means the corners lie on one line, and the filled form then
    // draws nothing.
    long area = (long)(x2 - x1) * (y3 - y1) - (long)(y2 - y1) * (x3 - x1);
    if (area == 0) return;
    if (area < 0) { // make the winding counter-clockwise in screen terms
        // Swapping two corners flips the sign, so the inside is where all three edge values are at
        // least 0. For (0, 0), (0, 4), (4, 0) the area goes from -16 to 16.
        std::swap(x2, x3);
        std::swap(y2, y3);
    }
    // Pixel centres inside all three edges (doubled coordinates keep it integral).
    auto edge = [](long ax, long ay, long bx, long by, long px, long py) {
        return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
    };
    for (int y = minY; y <= maxY; ++y) {
        long py = 2L * y + 1;
        int start = -1;
        for (int x = minX; x <= maxX; ++x) {
            // The centre of column x is x + 0.5, which doubles to 2x + 1. Centres exactly on an
            // edge count as inside.
            long px = 2L * x + 1;
            bool in = edge(2L * x1, 2L * y1, 2L * x2, 2L * y2, px, py) >= 0 &&
                      edge(2L * x2, 2L * y2, 2L * x3, 2L * y3, px, py) >= 0 &&
                      edge(2L * x3, 2L * y3, 2L * x1, 2L * y1, px, py) >= 0;
            if (in && start < 0) start = x;
            if (!in && start >= 0) {
                HLine(start, x - 1, y, c);
                start = -1;
                break; // a triangle's row is one span
            }
        }
        // A span still open at the right limit never met an outside pixel to close it, so it is
        // drawn here.
        if (start >= 0) HLine(start, maxX, y, c);
    }
}

// Rendered strings are cached by (font, colour, text): rendering outlined text every frame
// would cost more than all the rest of a frame.
class TextCache {
  public:
    // The pointer stays good while the entry is in the map; a later miss may erase it, so use it
    // before asking for another string.
    const TextImage* Get(TextFace& face, int font, uint32_t colour, const std::string& text) {
        char head[32];
        snprintf(head, sizeof head, "%d:%u:", font, colour);
        // The numbers come first, each closed by a colon, so no text can make two different
        // requests share a key.
        key.assign(head).append(text);
        auto it = cache.find(key);
        if (it != cache.end()) {
            it->second.lastUsed = flipCount;
            return &it->second;
        }
        // Checked only on a miss, before the new entry goes in. At flipCount 100 entries last used
        // at 98 or earlier go, and 99 and 100 stay. If all are recent nothing is dropped and the
        // map grows past the limit.
        if (cache.size() >= SoftLimit) {
            // Drop what was not used in this frame or the last one.
            for (auto i = cache.begin(); i != cache.end();)
                i = i->second.lastUsed + 1 < flipCount ? cache.erase(i) : std::next(i);
        }
        TextImage img;
        // A failed render is cached too, as an empty picture, so it is not tried again on every
        // draw.
        if (face.Render(font, text, masks)) ComposeText(masks, colour, img);
        img.lastUsed = flipCount;
        return &cache.emplace(key, std::move(img)).first->second;
    }
    void Clear() { cache.clear(); }

  private:
    static constexpr size_t SoftLimit = 768;
    std::unordered_map<std::string, TextImage> cache;
    std::string key; // reused: a hit allocates nothing
    TextMasks masks;
};

class SoftwareRenderer : public Renderer {
  public:
    SoftwareRenderer(std::unique_ptr<PictureCodec> codec, std::unique_ptr<TextFace> text)
        : codec(std::move(codec)), text(std::move(text)) {}

    void Start() override {
        memset(backBuffer, 0, sizeof backBuffer);
        codec->Start();
        text->Start();
    }
    void End() override {
        // Ends in the reverse order of Start. Pictures and strings are dropped as well, so old
        // handles find nothing until they are loaded again.
        texts.Clear();
        text->End();
        images.clear();
        codec->End();
    }

    bool LoadImage(int handle, const char* path) override {
        Image img;
        if (!Decode(path, img)) return false;
        Keep(handle, std::move(img));
        return true;
    }

    bool LoadImageCells(int firstHandle, const char* path, int count, int perRow, int rows,
                        int cellW, int cellH) override {
        Image whole;
        if (!Decode(path, whole)) return false;
        // Tested before any cell is kept, so a picture that is too small leaves the handles as
        // they were.
        if (whole.w < perRow * cellW || whole.h < rows * cellH) {
            LogMissing("cells in", GameName(path), "picture smaller than its cells");
            return false;
        }
        for (int i = 0; i < count; ++i) {
            Image cell;
            cell.w = cellW;
            cell.h = cellH;
            cell.px.resize((size_t)cellW * cellH);
            // Cells are numbered along the rows. With perRow = 4 and cells of 32 by 20, cell 6
            // starts at (64, 20).
            int ox = (i % perRow) * cellW, oy = (i / perRow) * cellH;
            for (int y = 0; y < cellH; ++y)
                memcpy(&cell.px[(size_t)y * cellW], &whole.px[(size_t)(oy + y) * whole.w + ox],
                       (size_t)cellW * 4);
            Keep(firstHandle + i, std::move(cell));
        }
        return true;
    }

    void GetImageSize(int handle, int* w, int* h) override {
        const Image& img = Get(handle);
        *w = img.w;
        *h = img.h;
    }

    void DeleteImage(int handle) override {
        // The slot stays, so the other handles keep their places. An empty picture is 0 by 0, and
        // drawing it clips to nothing.
        if (handle < (int)images.size()) images[handle] = Image{};
    }

    size_t ImageBytes() override {
        size_t bytes = 0;
        for (const Image& img : images) bytes += img.px.capacity() * sizeof(uint32_t);
        return bytes;
    }

    void DrawImage(int x, int y, int handle, bool transparent, bool mirrored) override {
        const Image& img = Get(handle);
        BlitPixels(img.px.data(), img.w, img.h, x, y, transparent, mirrored, &img.spans);
    }

    void Clear() override { memset(backBuffer, 0, sizeof backBuffer); }
    void Pixel(int x, int y, uint32_t colour) override { Put(x, y, Shade(colour)); }
    void Line(int x1, int y1, int x2, int y2, uint32_t colour) override {
        // The qualifier is needed: inside the class the plain name means this method, which would
        // call itself. The same goes for the other shapes.
        plat::Line(x1, y1, x2, y2, colour);
    }
    void Rect(int x1, int y1, int x2, int y2, uint32_t colour, bool filled) override {
        plat::Rect(x1, y1, x2, y2, colour, filled);
    }
    void Disc(int x, int y, int r, uint32_t colour, bool filled) override {
        plat::Disc(x, y, r, colour, filled);
    }
    void Tri(int x1, int y1, int x2, int y2, int x3, int y3, uint32_t colour,
             bool filled) override {
        plat::Tri(x1, y1, x2, y2, x3, y3, colour, filled);
    }

    bool OpenFont(int handle, int size, int thickness, FontFace face) override {
        return text->OpenFont(handle, size, thickness, face);
    }
    int DrawText(int x, int y, uint32_t colour, int font, const std::string& s) override {
        const TextImage* img = texts.Get(*text, font, colour, s);
        if (img->px.empty()) return -1;
        // The cached picture holds the unshaded colour and BlitPixels applies the brightness, so a
        // fade needs no new rendering.
        BlitPixels(img->px.data(), img->w, img->h, x - 1, y - 1, true, false);
        return 0;
    }
    int MeasureText(int font, const std::string& s) override { return text->Measure(font, s); }

    int SaveFrame(const char* pngPath) override { return codec->SavePng(pngPath, backBuffer); }

  private:
    std::unique_ptr<PictureCodec> codec;
    std::unique_ptr<TextFace> text;
    TextCache texts;
    std::vector<Image> images; // by handle; the media calls check handles

    bool Decode(const char* path, Image& out) { return codec->Decode(path, out.w, out.h, out.px); }

    void Keep(int handle, Image&& img) {
        // Measured before the move, so stored spans match their pixels; BlitPixels trusts them.
        // Growing the vector may move the pictures, so a reference from Get must not be held
        // across this call.
        MeasureSpans(img);
        if ((int)images.size() <= handle) images.resize(handle + 1);
        images[handle] = std::move(img);
    }
    const Image& Get(int handle) {
        static const Image none;
        // An unknown handle gives a shared empty picture, which reports size 0 by 0 and draws
        // nothing.
        return handle >= 0 && handle < (int)images.size() ? images[handle] : none;
    }
};

} // namespace

void ComposeText(const TextMasks& m, uint32_t colour, TextImage& img) {
    img.w = m.outlineW;
    img.h = m.outlineH;
    img.px.resize((size_t)img.w * img.h);
    // The outline mask becomes alpha over black, since the colour bits stay zero.
    for (size_t i = 0; i < img.px.size(); ++i) img.px[i] = (uint32_t)m.outline[i] << 24;
    const uint32_t rgb = colour & 0xFFFFFF;
    // Thickening spreads ink one pixel to the right, so the last column needs one more to spill
    // into.
    const int innerW = m.innerW + (m.thicken ? 1 : 0);
    for (int y = 0; y < m.innerH && y + 1 < img.h; ++y) {
        const uint8_t* row = &m.inner[(size_t)y * m.innerW];
        for (int x = 0; x < innerW && x + 1 < img.w; ++x) {
            uint32_t sa = x < m.innerW ? row[x] : 0;
            if (m.thicken) { // each pixel keeps the stronger of its own and half its left's
                // With 200 on the left and 60 of its own, a pixel becomes 100. The mask row itself
                // is not changed, so the spread does not run on across the row.
                uint32_t left = x > 0 ? row[x - 1] / 2u : 0;
                if (left > sa) sa = left;
            }
            if (!sa) continue;
            uint32_t& d = img.px[(size_t)(y + 1) * img.w + x + 1];
            uint32_t da = d >> 24;
            // Glyph over outline, kept as straight alpha. The black below adds no colour, so a
            // channel is its share sa / outA: white at sa = 128 stays 255 over nothing, but
            // becomes 128 over a solid outline. sa is not 0 here, so outA is not either.
            uint32_t outA = sa + da * (255 - sa) / 255;
            auto ch = [&](int sh) { return (((rgb >> sh) & 255) * sa / outA) & 255; };
            d = (outA << 24) | (ch(16) << 16) | (ch(8) << 8) | ch(0);
        }
    }
}

// The renderer takes over both parts and starts and ends them along with itself.
std::unique_ptr<Renderer> MakeSoftwareRenderer(std::unique_ptr<PictureCodec> codec,
                                               std::unique_ptr<TextFace> text) {
    return std::make_unique<SoftwareRenderer>(std::move(codec), std::move(text));
}

} // namespace plat
