// The software back buffer: pictures and shapes, with the brightness applied as they are
// drawn. Drawing on the CPU keeps the window and the headless runner pixel-identical and
// makes the thousands of single pixels of the dish cheap.
#include "platform/platform_internal.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace plat {
namespace {

// Loads pictures into a table and draws them, with shapes, into the back buffer. Loading runs
// Decode and then AddImage, which measures each row's extent and returns the table index as the
// handle; the draw calls look it up with Get and give the pixels to BlitPixels. Shapes end in Put
// or HLine, which clip to the screen. Colours are shaded when written, so SetBrightness affects
// later drawing and leaves what is already in the buffer. EndImages empties the table and makes
// old handles invalid.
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
        // A row without ink stores first = w and last = -1, and BlitPixels skips it because last <
        // first. In a row of 8 with ink in columns 2 to 5 the values are 2 and 5.
        img.spans.first[y] = first < 0 ? img.w : first;
        img.spans.last[y] = last;
    }
}

std::vector<Image> images(1); // handle 0 is never valid

int AddImage(Image&& img) {
    // Measured before the move, which empties img.
    MeasureSpans(img);
    images.push_back(std::move(img));
    return (int)images.size() - 1;
}

// Null for an unknown handle. The pointer holds only until the next AddImage, as a growing vector
// moves its elements.
const Image* Get(int handle) {
    if (handle <= 0 || handle >= (int)images.size()) return nullptr;
    return &images[handle];
}

bool Decode(const char* path, Image& out) {
    std::string name = GameName(path);
    if (mediaStarted && currentPass >= 0) Trace("load %s", name.c_str());
    SDL_Surface* raw = IMG_Load(ResolvePath(path).c_str());
    if (!raw) {
        LogMissing("picture", name);
        return false;
    }
    // Whatever the file's format, each pixel becomes one 32-bit word with alpha on top, the layout
    // the rest of the code shifts and masks. The result is a new surface, so raw can go at once.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    if (!s) return false;
    out.w = s->w;
    out.h = s->h;
    out.px.resize((size_t)s->w * s->h);
    // Copied row by row because a surface's pitch may be larger than its width times 4.
    for (int y = 0; y < s->h; ++y)
        memcpy(&out.px[(size_t)y * s->w], (const uint8_t*)s->pixels + (size_t)y * s->pitch,
               (size_t)s->w * 4);
    SDL_FreeSurface(s);
    return true;
}

inline void Put(int x, int y, uint32_t shaded) {
    // As unsigned, a negative coordinate becomes a huge number, so one comparison rejects both
    // sides of the screen.
    if ((unsigned)x < (unsigned)ScreenWidth && (unsigned)y < (unsigned)ScreenHeight)
        backBuffer[y * ScreenWidth + x] = shaded;
}

void HLine(int x1, int x2, int y, uint32_t shaded) {
    if ((unsigned)y >= (unsigned)ScreenHeight) return;
    // Both ends are drawn. The swap must come before the limits: a span wholly off the screen, say
    // 700 to 710, then becomes 700 to 639 and the loop runs zero times.
    if (x1 > x2) std::swap(x1, x2);
    x1 = std::max(x1, 0);
    x2 = std::min(x2, ScreenWidth - 1);
    uint32_t* row = backBuffer + y * ScreenWidth;
    for (int x = x1; x <= x2; ++x) row[x] = shaded;
}

inline uint32_t Blend(uint32_t dst, uint32_t src, uint32_t a) {
    uint32_t ia = 255 - a;
    // Weighted mean of each channel, rounded down: 200 over 100 at alpha 128 gives (25600 + 12700)
    // / 255 = 150.
    uint32_t r = (((src >> 16) & 255) * a + ((dst >> 16) & 255) * ia) / 255;
    uint32_t g = (((src >> 8) & 255) * a + ((dst >> 8) & 255) * ia) / 255;
    uint32_t b = ((src & 255) * a + (dst & 255) * ia) / 255;
    return (r << 16) | (g << 8) | b;
}

} // namespace

void BlitPixels(const uint32_t* px, int w, int h, int x, int y, bool transparent, bool mirrored,
                const BlitSpans* spans) {
    // The part of the picture on the screen; x1 and y1 are one past the end. Only this clipping
    // keeps the writes below inside the buffer, as they make no test of their own.
    int x0 = std::max(0, x), x1 = std::min(ScreenWidth, x + w);
    int y0 = std::max(0, y), y1 = std::min(ScreenHeight, y + h);
    if (x0 >= x1 || y0 >= y1) return;
    // Each value is within 0..255, so the AND is 255 only if all three are.
    bool plain = (brightR & brightG & brightB) == 255;
    // With transparent off, alpha is ignored and even clear pixels are drawn in their stored
    // colour.
    bool opaque = !transparent || (spans && spans->opaque);
    for (int dy = y0; dy < y1; ++dy) {
        const uint32_t* src = px + (size_t)(dy - y) * w;
        uint32_t* dst = backBuffer + dy * ScreenWidth;
        int from = x0, to = x1; // screen columns to visit on this row
        if (spans && !opaque) {
            int first = spans->first[dy - y], last = spans->last[dy - y];
            if (last < first) continue;
            // The inked columns on the screen, both included; mirroring swaps the ends. With w =
            // 10, x = 100 and ink in 2 to 4, that is 102 to 104, or 105 to 107 mirrored.
            int a = mirrored ? x + (w - 1 - last) : x + first;
            int b = mirrored ? x + (w - 1 - first) : x + last;
            from = std::max(from, a);
            to = std::min(to, b + 1);
        }
        if (opaque && plain && !mirrored) { // backgrounds: a straight copy
            // Skips the columns cut off at the left: at x = -20 the copy starts from column 20 of
            // the picture.
            const uint32_t* s = src + (from - x);
            for (int dx = from; dx < to; ++dx) dst[dx] = *s++ & 0xFFFFFF;
            continue;
        }
        for (int dx = from; dx < to; ++dx) {
            int sx = mirrored ? (w - 1 - (dx - x)) : (dx - x);
            uint32_t s = src[sx];
            uint32_t a = opaque ? 255 : (s >> 24);
            if (a == 0) continue;
            // Only the picture's colour is shaded; the pixel under it was shaded when it was drawn
            // and must not be darkened again.
            uint32_t c = plain ? (s & 0xFFFFFF) : Shade(s);
            dst[dx] = a == 255 ? c : Blend(dst[dx], c, a);
        }
    }
}

void EndImages() {
    images.clear();
    // Brings back the unused entry 0. Handles start from 1 again, so one kept from before may now
    // name another picture.
    images.resize(1);
}

} // namespace plat

using namespace plat;

int LoadImage(const char* path) {
    Image img;
    if (!Decode(path, img)) return -1;
    return AddImage(std::move(img));
}

int LoadImageCells(const char* path, int count, int perRow, int rows, int cellW, int cellH,
                   int* handles) {
    Image whole;
    if (!handles || count <= 0 || perRow <= 0 || rows <= 0 || cellW <= 0 || cellH <= 0) return -1;
    if (!Decode(path, whole)) return -1;
    // Guarantees that every cell copied below lies inside the picture.
    if (whole.w < perRow * cellW || whole.h < rows * cellH) {
        LogMissing("cells in", GameName(path), "picture smaller than its cells");
        return -1;
    }
    // Cells are taken row by row. A count beyond the grid is cut short: 10 from a grid of 4 by 2
    // fills handles[0] to handles[7] and leaves the last two untouched, still returning 0.
    for (int i = 0; i < count && i < perRow * rows; ++i) {
        Image cell;
        cell.w = cellW;
        cell.h = cellH;
        cell.px.resize((size_t)cellW * cellH);
        // With 4 cells to a row of 32x48 each, cell 5 starts at (32, 48).
        int ox = (i % perRow) * cellW, oy = (i / perRow) * cellH;
        for (int y = 0; y < cellH; ++y)
            memcpy(&cell.px[(size_t)y * cellW], &whole.px[(size_t)(oy + y) * whole.w + ox],
                   (size_t)cellW * 4);
        handles[i] = AddImage(std::move(cell));
    }
    return 0;
}

int GetImageSize(int handle, int* w, int* h) {
    const Image* img = Get(handle);
    if (!img) return -1;
    if (w) *w = img->w;
    if (h) *h = img->h;
    return 0;
}

int DrawImage(int x, int y, int handle, int transparent) {
    const Image* img = Get(handle);
    if (!img) return -1;
    BlitPixels(img->px.data(), img->w, img->h, x, y, transparent != 0, false, &img->spans);
    return 0;
}

int DrawImageMirrored(int x, int y, int handle, int transparent) {
    const Image* img = Get(handle);
    if (!img) return -1;
    BlitPixels(img->px.data(), img->w, img->h, x, y, transparent != 0, true, &img->spans);
    return 0;
}

unsigned int MakeColor(int r, int g, int b) {
    auto c = [](int v) { return (unsigned)std::clamp(v, 0, 255); };
    // Limiting first keeps a channel from spilling into its neighbour: (300, -5, 16) gives
    // 0xFF0010.
    return (c(r) << 16) | (c(g) << 8) | c(b);
}

int ClearScreen() {
    memset(backBuffer, 0, sizeof backBuffer);
    return 0;
}

int SetBrightness(int r, int g, int b) {
    // BlitPixels relies on this range for its test of full brightness.
    brightR = std::clamp(r, 0, 255);
    brightG = std::clamp(g, 0, 255);
    brightB = std::clamp(b, 0, 255);
    return 0;
}

int PlotPixel(int x, int y, unsigned int colour) {
    Put(x, y, Shade(colour));
    return 0;
}

int DrawLineSeg(int x1, int y1, int x2, int y2, unsigned int colour) {
    // Bresenham; the end point itself is not drawn.
    uint32_t c = Shade(colour);
    int dx = std::abs(x2 - x1), sx = x1 < x2 ? 1 : -1;
    int dy = -std::abs(y2 - y1), sy = y1 < y2 ? 1 : -1;
    int err = dx + dy;
    // The loop below would draw nothing for a line of no length, so a single pixel is set here.
    if (dx == 0 && dy == 0) {
        Put(x1, y1, c);
        return 0;
    }
    while (!(x1 == x2 && y1 == y2)) {
        Put(x1, y1, c);
        // Both tests use the error from before either step, so a slanting step can move x and y
        // together. From (0, 0) to (3, 1) the pixels are (0, 0), (1, 0) and (2, 1).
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
    return 0;
}

int DrawRect(int x1, int y1, int x2, int y2, unsigned int colour, int filled) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    // The right and bottom edges are exclusive: (10, 10) to (20, 15) covers columns 10 to 19 and
    // rows 10 to 14, and equal coordinates cover nothing.
    if (x1 == x2 || y1 == y2) return 0;
    uint32_t c = Shade(colour);
    if (filled) {
        for (int y = std::max(y1, 0); y < std::min(y2, ScreenHeight); ++y) HLine(x1, x2 - 1, y, c);
        return 0;
    }
    HLine(x1, x2 - 1, y1, c);
    HLine(x1, x2 - 1, y2 - 1, c);
    for (int y = y1; y < y2; ++y) {
        Put(x1, y, c);
        Put(x2 - 1, y, c);
    }
    return 0;
}

int DrawDisc(int cx, int cy, int r, unsigned int colour, int filled) {
    if (r < 0) return -1;
    uint32_t c = Shade(colour);
    if (filled) {
        for (int dy = -r; dy <= r; ++dy) {
            if ((unsigned)(cy + dy) >= (unsigned)ScreenHeight) continue;
            // The added r / 4 widens the rows a little, so the top and bottom are less pointed: at
            // r = 10 the outermost row has a half width of 1, three pixels, where the bare root
            // gives one. As dy stays within r, the root never sees a negative number.
            int half = (int)std::sqrt((double)r * r - (double)dy * dy + 0.25 * r);
            HLine(cx - half, cx + half, cy + dy, c);
        }
        return 0;
    }
    // Midpoint circle.
    int x = r, y = 0, err = 1 - r;
    // Walks one eighth of the circle, until y passes x, and mirrors each point into the other
    // seven. With r = 3 the points are (3, 0), (3, 1) and (2, 2).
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
    return 0;
}

int DrawTri(int x1, int y1, int x2, int y2, int x3, int y3, unsigned int colour, int filled) {
    if (!filled) {
        // Each line leaves out its end point, and the next one starts there, so the corners are
        // still drawn.
        DrawLineSeg(x1, y1, x2, y2, colour);
        DrawLineSeg(x2, y2, x3, y3, colour);
        DrawLineSeg(x3, y3, x1, y1, colour);
        return 0;
    }
    uint32_t c = Shade(colour);
    int minX = std::max(std::min({x1, x2, x3}), 0),
        maxX = std::min(std::max({x1, x2, x3}), ScreenWidth - 1);
    int minY = std::max(std::min({y1, y2, y3}), 0),
        maxY = std::min(std::max({y1, y2, y3}), ScreenHeight - 1);
    // Twice the signed area; 0 means the corners lie on one line and nothing is filled.
    long area = (long)(x2 - x1) * (y3 - y1) - (long)(y2 - y1) * (x3 - x1);
    if (area == 0) return 0;
    if (area < 0) { // make the winding counter-clockwise in screen terms
        // Swapping two corners flips the sign, so that inside means >= 0 for all three edges.
        std::swap(x2, x3);
        std::swap(y2, y3);
    }
    // Pixel centres inside all three edges (doubled coordinates keep it integral).
    auto edge = [](long ax, long ay, long bx, long by, long px, long py) {
        // Cross product: its sign tells on which side of the line from a to b the point p lies,
        // and 0 means on it.
        return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
    };
    for (int y = minY; y <= maxY; ++y) {
        long py = 2L * y + 1;
        int start = -1;
        for (int x = minX; x <= maxX; ++x) {
            long px = 2L * x + 1;
            // A centre exactly on an edge counts as inside. For (0, 0), (4, 0), (0, 4), pixel (1,
            // 2) has the doubled centre (3, 5), which gives 0 on the slanting edge and is drawn.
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
        // The span was still open at the right end of the box, so no outside pixel closed it.
        if (start >= 0) HLine(start, maxX, y, c);
    }
    return 0;
}
