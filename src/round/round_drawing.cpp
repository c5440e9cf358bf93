// SPDX-License-Identifier: MIT
// The round as the play and round-end screens show it: the dish, the bacteria and the
// amoeba, drawn from what the steps left.
#include "base/assets.h"
#include "platform/platform.h"
#include "round/round_state.h"

namespace {

unsigned int DotColour(int colour, int age) {
    switch (colour) {
    case Green:
        return MakeColor(30, 120 + age / 2, 20);
    case Red:
        return MakeColor(120 + age / 2, 30, 20);
    case Blue:
        return MakeColor(60 + age / 4, 10, 120 + age / 2);
    default:
        return MakeColor(0, 0, 0);
    }
}

} // namespace

void DrawDish() {
    DrawImage(0, 0, imgPlayBack, 0);
    DrawDisc(310, 240, 200, MakeColor(230, 230, 160), 1);
    DrawDisc(310, 240, 210, MakeColor(230, 230, 180), 0);
    DrawImage(440, 90, imgWA11, 1);
}

void DrawBacteria() {
    for (int i = 0; i < gRoundView.dotCount; ++i) {
        const RoundDot& d = gRoundView.dots[i];
        unsigned int c = DotColour(d.colour, d.age);
        PlotPixel((int)(d.x + 2), (int)d.y, c);
        PlotPixel((int)(d.x - 2), (int)d.y, c);
        PlotPixel((int)d.x, (int)(d.y + 2), c);
        PlotPixel((int)d.x, (int)(d.y - 2), c);
    }
}

void DrawAmoeba() {
    const Point* body = gRound.amoebaBody;
    // The fan's centre: halfway between point 0 and the point opposite it.
    float mx = (body[0].x + body[15].x) * 0.5;
    float my = (body[0].y + body[15].y) * 0.5;

    float q = gRound.amoebaStamina / gRound.staminaMax;
    unsigned int colour = MakeColor(
        (int)(240 - 240 * q), (int)(120 * q + 70 + gRoundView.bodyFlash), (int)(120 * q + 120));
    for (int i = 0; i < 30; ++i)
        DrawTri((int)body[i].x, (int)body[i].y, (int)body[i + 1].x, (int)body[i + 1].y, (int)mx,
                (int)my, colour, 1);

    if (gRoundView.comboLabelShown) {
        // Bright yellow at 24 px: red at 16 px vanished on the amoeba and the red bacteria.
        int w = MeasureTextWithFont(font24, "x%d", gRound.comboCount);
        PrintfWithFont((int)(mx - w / 2), (int)(my - 12), MakeColor(255, 235, 40), font24, "x%d",
                       gRound.comboCount);
    }
}
