// SPDX-License-Identifier: MIT
#include "story/story_picture.h"

#include "base/assets.h"
#include "platform/platform.h"

namespace {

struct FigureImages {
    const int& base;
    const int* overlays; // slot 0 unused
    int slots;
    int x, y, mirroredX; // a mirrored figure keeps its right edge, not its left
};

struct GuestImages {
    const int* images; // slot 0 the base, then the overlays
    int slots;
    int x, y;
};

// Indexed by Guest, so the rows must keep that enum's order. Row 0 stands for NoGuest and has no
// images; DrawStoryScene's range check keeps it from being read.
const GuestImages guests[] = {
    {nullptr, 0, 0, 0},      {imgM101B, 4, -10, 24}, {imgM102B, 3, 0, 98},
    {imgW101B, 3, -20, 118}, {imgW104B, 3, -30, 64}, {imgM104A, 3, -10, 32},
};

// Overlays outside the figure's array are left out.
template <typename Pose> void DrawFigure(const FigureImages& f, const Figure<Pose>& figure) {
    if (!figure.shown) return;
    const int slot = figure.pose;
    // Slot 0 means the base alone, which is what Face() and Turned() without a pose give. With the
    // assistant's 6 slots, poses 1 to 5 add an overlay.
    bool overlay = slot > 0 && slot < f.slots;
    if (figure.mirrored) {
        DrawImageMirrored(f.mirroredX, f.y, f.base, 1);
        if (overlay) DrawImageMirrored(f.mirroredX, f.y, f.overlays[slot], 1);
    } else {
        DrawImage(f.x, f.y, f.base, 1);
        if (overlay) DrawImage(f.x, f.y, f.overlays[slot], 1);
    }
}

} // namespace

// Paints back to front, so the order of calls decides what covers what: the balloon comes last and
// lies over the figures.
void DrawStoryScene(const ScenePicture& p) {
    DrawImage(0, 0, imgStoryBack, 0);
    DrawFigure({imgWA11, imgWAUp, 6, 300, 90, 300}, p.assistant);
    DrawFigure({imgMA31, imgMAUp, 7, 450, 50, 400}, p.professor);
    if (p.guest.who > NoGuest && p.guest.who <= GuestHost) {
        const GuestImages& g = guests[p.guest.who];
        DrawImage(g.x, g.y, g.images[0], 1);
        // GuestRound1 has 3 slots, so overlays 1 and 2 are drawn and 0 or 3 leaves the base alone.
        if (p.guest.overlay > 0 && p.guest.overlay < g.slots)
            DrawImage(g.x, g.y, g.images[p.guest.overlay], 1);
    }
    switch (p.balloon) {
    case BalloonLeft:
        DrawImage(0, 340, imgBalloon2, 1);
        break;
    case BalloonProfessor:
        DrawImageMirrored(0, 340, imgBalloon2, 1);
        break;
    case BalloonAssistant:
        DrawImage(0, 340, imgBalloon3, 1);
        break;
    case NoBalloon:
        break;
    }
}
