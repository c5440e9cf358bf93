// SPDX-License-Identifier: MIT
// The character pictures as the build renders them: every figure and pose overlay under its
// exact file name, with alpha, sized for where the game draws it, and every overlay fitting
// its base (same canvas, transparent except where the pose changes the figure).
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace {

struct Cast {
    const char* base;
    std::vector<const char*> overlays;
    int maxWidth;     // the room the widest placement leaves on screen
    int lowestAnchor; // the smallest y the figure is drawn at: it must reach the screen bottom
};

// Placements: the assistant at (440, 90) on the title and play screens; the professor at
// (450, 50) in the story; the adviser at (-18, 90); each guest at its anchor, at the left.
const std::vector<Cast> kCast = {
    {"WA11.png", {"WA13up.png", "WA12up.png", "WA32up.png", "WA43up.png", "WA51up.png"}, 200, 90},
    {"MA31.png",
     {"MA13up.png", "MA22up.png", "MA32up.png", "MA52up.png", "MA63up.png", "MA11up.png"},
     190,
     50},
    {"WB11.png", {}, 190, 90},
    {"M101B11.png", {"M101B32.png", "M101B54.png", "M101B53.png"}, 320, 24},
    {"M102B11.png", {"M102B31.png", "M102B41.png"}, 320, 98},
    {"W101B12.png", {"W101B36.png", "W101B42.png"}, 320, 118},
    {"W104B11.png", {"W104B31.png", "W104B43.png"}, 320, 64},
    {"M104A32.png", {"M104A31.png", "M104A61.png"}, 320, 32},
};

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Picture = std::unique_ptr<SDL_Surface, SurfaceFree>;

std::string MediaPath(const char* name) {
    return std::string(ZENTARIS_MEDIA_DIR) + "/" + name;
}

// Loads a picture as 32-bit RGBA; reports whether the file itself carried alpha.
Picture Load(const char* name, bool* hadAlpha) {
    Picture raw(IMG_Load(MediaPath(name).c_str()));
    if (!raw) return nullptr;
    *hadAlpha = SDL_ISPIXELFORMAT_ALPHA(raw->format->format) || raw->format->Amask != 0;
    return Picture(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_RGBA32, 0));
}

Uint8 AlphaAt(const SDL_Surface* s, int x, int y) {
    auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
    return row[x * 4 + 3];
}

class CharacterMedia : public ::testing::Test {
  protected:
    void SetUp() override {
        bool any = false;
        for (const Cast& c : kCast) any = any || zt::FileExists(MediaPath(c.base));
        if (!any) GTEST_SKIP() << "no character media in " << ZENTARIS_MEDIA_DIR;
        ASSERT_NE(IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG, 0);
    }
};

TEST_F(CharacterMedia, BasesDecodeWithAlphaAndFitTheirPlaces) {
    for (const Cast& c : kCast) {
        SCOPED_TRACE(c.base);
        bool alpha = false;
        Picture p = Load(c.base, &alpha);
        ASSERT_TRUE(p) << IMG_GetError();
        EXPECT_TRUE(alpha);
        EXPECT_LE(p->w, c.maxWidth);
        EXPECT_GE(p->w, 150);
        // Cut off by the screen's bottom edge, not floating above it or hanging far below.
        EXPECT_EQ(c.lowestAnchor + p->h, 480);
        int topInk = 0, bottomInk = 0;
        for (int x = 0; x < p->w; ++x) {
            topInk += AlphaAt(p.get(), x, 0) > 0;
            bottomInk += AlphaAt(p.get(), x, p->h - 1) > 128;
        }
        EXPECT_EQ(topInk, 0) << "the head is cut at the top of the canvas";
        EXPECT_GT(bottomInk, p->w / 4) << "the figure does not reach the bottom edge";
    }
}

// An overlay is drawn at its base's anchor, also mirrored: it must share the canvas exactly,
// leave most of it transparent, and put its paint on the figure rather than beside it.
TEST_F(CharacterMedia, OverlaysSitOnTheirBases) {
    for (const Cast& c : kCast) {
        bool alpha = false;
        Picture base = Load(c.base, &alpha);
        ASSERT_TRUE(base) << c.base << ": " << IMG_GetError();
        for (const char* name : c.overlays) {
            SCOPED_TRACE(name);
            Picture ov = Load(name, &alpha);
            ASSERT_TRUE(ov) << IMG_GetError();
            EXPECT_TRUE(alpha);
            ASSERT_EQ(ov->w, base->w);
            ASSERT_EQ(ov->h, base->h);
            long clear = 0, painted = 0, onFigure = 0;
            for (int y = 0; y < ov->h; ++y) {
                for (int x = 0; x < ov->w; ++x) {
                    Uint8 a = AlphaAt(ov.get(), x, y);
                    clear += a == 0;
                    if (a >= 128) {
                        ++painted;
                        onFigure += AlphaAt(base.get(), x, y) >= 128;
                    }
                }
            }
            const long area = long(ov->w) * ov->h;
            EXPECT_GT(clear, area * 6 / 10) << "overlay covers too much of the base";
            EXPECT_GT(painted, area / 50) << "overlay is (nearly) empty";
            EXPECT_GT(onFigure, painted * 7 / 10) << "overlay paint lies off the figure";
        }
    }
}

// On the play screen the game prints the level number (light grey, 32 px) at (520, 372) and
// the level label and gauge (violet) at (460, 410..446) over the assistant at (440, 90): each
// must sit on one plain, opaque colour of hers, dark under the number, light under the label.
TEST_F(CharacterMedia, AssistantCarriesTheRoundLevelOnPlainAreas) {
    bool alpha = false;
    Picture p = Load("WA11.png", &alpha);
    ASSERT_TRUE(p) << IMG_GetError();
    struct Case {
        const char* what;
        int x0, y0, x1, y1; // the outlined glyphs' extent on her canvas
        bool light;
    } cases[] = {
        {"level number", 80, 283, 113, 313, false},
        {"level label and gauge", 19, 319, 171, 357, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int lo = 255, hi = 0, minAlpha = 255;
        for (int y = c.y0; y < c.y1; ++y)
            for (int x = c.x0; x < c.x1; ++x) {
                auto* px = static_cast<const Uint8*>(p->pixels) + y * p->pitch + x * 4;
                int luma = (px[0] * 299 + px[1] * 587 + px[2] * 114) / 1000;
                lo = std::min(lo, luma);
                hi = std::max(hi, luma);
                minAlpha = std::min(minAlpha, int(px[3]));
            }
        EXPECT_EQ(minAlpha, 255);
        EXPECT_LE(hi - lo, 24) << "not one plain colour";
        if (c.light)
            EXPECT_GT(lo, 200);
        else
            EXPECT_LT(hi, 90);
    }
}

} // namespace
