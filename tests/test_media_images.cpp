// SPDX-License-Identifier: MIT
// The pictures of the media folder: present under the names the game loads, decodable, of the
// sizes the screens are laid out for, transparent where they are drawn over other things, and
// calm or light where the game writes its text over them.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace {

const std::string kMedia = ZENTARIS_MEDIA_DIR;

struct Picture {
    const char* name;
    int w, h;
    bool alpha; // drawn with transparency over other things
};

const Picture kPictures[] = {
    {"K-title.jpg", 640, 480, false},  {"haikei.jpg", 640, 480, false},
    {"setup.JPG", 640, 480, false},    {"rank.JPG", 640, 480, false},
    {"story-01.jpg", 640, 480, false}, {"story-02.jpg", 640, 480, false},
    {"story-03.jpg", 640, 480, false}, {"story-04.jpg", 640, 480, false},
    {"story-05.jpg", 640, 480, false}, {"story-06.jpg", 640, 480, false},
    {"story-07.jpg", 640, 480, false}, {"story-08.jpg", 640, 480, false},
    {"story-09.jpg", 640, 480, false}, {"story-10.jpg", 640, 480, false},
    {"Zentaris.PNG", 392, 160, true},  {"hukidasi.png", 200, 80, true},
    {"hukidasi2.png", 640, 140, true}, {"hukidasi3.png", 640, 140, true},
    {"hukidasi4.png", 640, 115, true}, {"boostpng.png", 200, 60, true},
    {"timer.png", 192, 24, true},      {"heart.png", 96, 32, true},
    {"lvup.png", 128, 62, true},       {"zentaris-icon.png", 64, 64, true},
};

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// Loads a picture as 32-bit RGBA so pixels can be read the same way whatever the file held.
Surface Load(const std::string& name) {
    Surface raw(IMG_Load((kMedia + "/" + name).c_str()), SDL_FreeSurface);
    if (!raw) return Surface(nullptr, SDL_FreeSurface);
    return Surface(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
}

struct Rgba {
    int r, g, b, a;
    int Luma() const { return (r * 299 + g * 587 + b * 114) / 1000; }
};

Rgba At(const SDL_Surface* s, int x, int y) {
    const auto* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

struct AreaStats {
    double meanLuma = 0;
    double minRowLuma = 255; // a frame line across the area shows as a dim row
    int minAlpha = 255;
};

AreaStats Area(const SDL_Surface* s, int x0, int y0, int x1, int y1) {
    AreaStats st;
    long sum = 0, n = 0;
    for (int y = y0; y < y1; ++y) {
        long rowSum = 0;
        for (int x = x0; x < x1; ++x) {
            Rgba c = At(s, x, y);
            rowSum += c.Luma();
            if (c.a < st.minAlpha) st.minAlpha = c.a;
        }
        double row = double(rowSum) / (x1 - x0);
        st.minRowLuma = std::min(st.minRowLuma, row);
        sum += rowSum;
        n += x1 - x0;
    }
    st.meanLuma = n ? double(sum) / n : 0;
    return st;
}

class MediaImages : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const Picture& p : kPictures)
            if (zt::FileExists(kMedia + "/" + p.name)) return;
        GTEST_SKIP() << "no pictures in " << kMedia << " (built without media)";
    }
};

TEST_F(MediaImages, EveryPictureDecodesAtTheSizeItsScreenNeeds) {
    for (const Picture& p : kPictures) {
        SCOPED_TRACE(p.name);
        ASSERT_TRUE(zt::FileExists(kMedia + "/" + p.name)) << "missing under its exact name";
        Surface s = Load(p.name);
        ASSERT_TRUE(s) << IMG_GetError();
        EXPECT_EQ(s->w, p.w);
        EXPECT_EQ(s->h, p.h);
        if (p.alpha) {
            // Drawn over a background: the top-left corner must let it show through.
            EXPECT_EQ(At(s.get(), 0, 0).a, 0);
            EXPECT_EQ(At(s.get(), p.w - 1, 0).a, 0);
        }
    }
}

TEST_F(MediaImages, CutStripsHoldDistinctFramesWithClearCellBorders) {
    struct Strip {
        const char* name;
        int cells, cw, ch;
    };
    for (const Strip& st : {Strip{"timer.png", 8, 24, 24}, Strip{"heart.png", 3, 32, 32},
                            Strip{"lvup.png", 4, 32, 62}}) {
        SCOPED_TRACE(st.name);
        Surface s = Load(st.name);
        ASSERT_TRUE(s);
        ASSERT_EQ(s->w, st.cells * st.cw);
        ASSERT_EQ(s->h, st.ch);
        for (int k = 0; k < st.cells; ++k) {
            SCOPED_TRACE(k);
            // Each cell is drawn over the panel on its own: its corners are see-through and it
            // shows something.
            EXPECT_EQ(At(s.get(), k * st.cw, st.ch - 1).a, 0);
            EXPECT_EQ(At(s.get(), k * st.cw + st.cw - 1, st.ch - 1).a, 0);
            int solid = 0;
            for (int y = 0; y < st.ch; ++y)
                for (int x = 0; x < st.cw; ++x) solid += At(s.get(), k * st.cw + x, y).a > 200;
            EXPECT_GT(solid, st.cw * st.ch / 8);
            // An animation whose frames repeat the one before would stand still.
            int next = (k + 1) % st.cells, differing = 0;
            for (int y = 0; y < st.ch; ++y)
                for (int x = 0; x < st.cw; ++x) {
                    Rgba a = At(s.get(), k * st.cw + x, y), b = At(s.get(), next * st.cw + x, y);
                    if (std::abs(a.a - b.a) > 40 || std::abs(a.Luma() - b.Luma()) > 40) ++differing;
                }
            EXPECT_GT(differing, 8) << "cell " << k << " looks like cell " << next;
        }
    }
}

// Where the game writes text over a picture, the picture must carry it: light and opaque under
// the grey and orange lines of the dialogue boxes, with no frame line crossing the lines'
// outlined glyphs (they start a pixel above the text's y); dark under the light panel and
// menu text and under the small balloon's light count and orange exclamation.
TEST_F(MediaImages, TextAreasAreReadable) {
    struct Case {
        const char* name;
        int x0, y0, x1, y1; // in the picture's own pixels
        bool light;
    };
    const Case cases[] = {
        // Dialogue lines from x 90 (x 60 in the lectures, x 90 of the mirrored box) at y 25..93.
        {"hukidasi2.png", 40, 24, 600, 94, true},
        {"hukidasi3.png", 40, 24, 600, 94, true},
        // The title's story box (lines at 15..98) and the defeat page's tips (20..88).
        {"hukidasi4.png", 40, 14, 600, 98, true},
        // The story's short exclamation at (20, 20) inside the small balloon, and the bacteria
        // count over its upper right on the play screen (digits from 3 px down).
        {"hukidasi.png", 20, 20, 170, 42, false},
        {"hukidasi.png", 110, 4, 174, 29, false},
        // Status panel text at both sides of the dish.
        {"haikei.jpg", 5, 15, 190, 470, false},
        {"haikei.jpg", 420, 15, 635, 90, false},
        // Title menu labels, the setup's rows and the ranking's table.
        {"K-title.jpg", 220, 246, 420, 424, false},
        {"setup.JPG", 180, 95, 620, 330, false},
        {"rank.JPG", 30, 96, 610, 400, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " area " + std::to_string(c.x0) + "," +
                     std::to_string(c.y0));
        Surface s = Load(c.name);
        ASSERT_TRUE(s);
        AreaStats st = Area(s.get(), c.x0, c.y0, c.x1, c.y1);
        EXPECT_GE(st.minAlpha, 200) << "text would float over whatever lies behind";
        if (c.light) {
            EXPECT_GT(st.minRowLuma, 225) << "a frame line runs through the text";
        } else {
            EXPECT_LT(st.meanLuma, 100);
        }
    }
}

// The left speaker's box points up-left (and, mirrored, up-right at the professor); the
// assistant's box points up toward her in the middle. Swapping the two would point at the wrong
// figure.
TEST_F(MediaImages, DialogueTailsPointAtTheirSpeakers) {
    struct Case {
        const char* name;
        int tailX;
    };
    for (const Case& c : {Case{"hukidasi2.png", 76}, Case{"hukidasi3.png", 380}}) {
        SCOPED_TRACE(c.name);
        Surface s = Load(c.name);
        ASSERT_TRUE(s);
        int firstOpaque = -1, lastOpaque = -1;
        for (int x = 0; x < s->w; ++x)
            if (At(s.get(), x, 4).a > 128) {
                if (firstOpaque < 0) firstOpaque = x;
                lastOpaque = x;
            }
        ASSERT_GE(firstOpaque, 0) << "no tail above the box";
        EXPECT_LE(std::abs(firstOpaque - c.tailX), 20);
        EXPECT_LE(lastOpaque - firstOpaque, 40) << "only the tail reaches the top rows";
    }
}

} // namespace
