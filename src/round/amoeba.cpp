// SPDX-License-Identifier: MIT
#include "round/round_state.h"

#include "platform/platform.h"
#include "round/degree_table.h"
#include "round/reach.h"
#include "round/steering.h"

#include <cmath>

namespace {

void Steer() {
    int bits = ReadSteering();
    if (bits & PadUp) {
        gRound.amoebaVY -= 0.1 * gRound.amoebaSpeed;
        if (gRound.amoebaVY < -gRound.amoebaSpeed) gRound.amoebaVY = -gRound.amoebaSpeed;
    }
    if (bits & PadDown) {
        gRound.amoebaVY += 0.1 * gRound.amoebaSpeed;
        if (gRound.amoebaVY > gRound.amoebaSpeed) gRound.amoebaVY = gRound.amoebaSpeed;
    }
    if (bits & PadLeft) {
        gRound.amoebaVX -= 0.1 * gRound.amoebaSpeed;
        if (gRound.amoebaVX < -gRound.amoebaSpeed) gRound.amoebaVX = -gRound.amoebaSpeed;
    }
    if (bits & PadRight) {
        gRound.amoebaVX += 0.1 * gRound.amoebaSpeed;
        if (gRound.amoebaVX > gRound.amoebaSpeed) gRound.amoebaVX = gRound.amoebaSpeed;
    }
    gRound.amoebaX += gRound.amoebaVX;
    gRound.amoebaY += gRound.amoebaVY;
    if (FartherThan(gRound.amoebaX, gRound.amoebaY, DishX, DishY, AmoebaLimit)) {
        gRound.amoebaX -= gRound.amoebaVX;
        gRound.amoebaY -= gRound.amoebaVY;
    }
}

// Where each body point belongs on a circle of radius 1, worked out once.
struct BodyAngles {
    double cos[amoebaPointCount], sin[amoebaPointCount];
};
const BodyAngles bodyAngles = [] {
    BodyAngles t;
    const int step = 360 / (amoebaPointCount - 1);
    for (int i = 0; i < amoebaPointCount; ++i) {
        t.cos[i] = CosDegrees(i * step);
        t.sin[i] = SinDegrees(i * step);
    }
    return t;
}();

float Limit(float v, float limit) {
    if (v < -limit) return -limit;
    if (v > limit) return limit;
    return v;
}

// Each point springs toward its place on the circle; the pull is divided by the point's
// distance from the centre, so a small amoeba gathers itself faster.
void Springs() {
    for (int i = 0; i < 31; ++i) {
        Point& p = gRound.amoebaBody[i];
        float dist = RoundedDistance(gRound.amoebaX, gRound.amoebaY, p.x, p.y);
        if (dist == 0) continue; // a point on the centre has no direction to pull along
        float placeX = (float)(gRound.amoebaX + bodyAngles.cos[i] * gRound.amoebaStamina);
        float placeY = (float)(gRound.amoebaY + bodyAngles.sin[i] * gRound.amoebaStamina);
        float offX = placeX - p.x, offY = placeY - p.y;
        float moveX =
            Limit(gRound.amoebaSpeed * gRound.amoebaFluidity * offX / dist, gRound.amoebaSpeed);
        float moveY =
            Limit(gRound.amoebaSpeed * gRound.amoebaFluidity * offY / dist, gRound.amoebaSpeed);
        p.x += moveX;
        p.y += moveY;
        if (FartherThan(p.x, p.y, DishX, DishY, BodyLimit)) {
            p.x -= moveX;
            p.y -= moveY;
        }
    }
    gRound.amoebaBody[30] = gRound.amoebaBody[0];
}

} // namespace

void StepAmoeba() {
    if (gRound.amoebaAlive > 0) Steer();
    gRound.amoebaVX -= gRound.amoebaVX * 0.1;
    gRound.amoebaVY -= gRound.amoebaVY * 0.1;
    Springs();

    // The body shows the flash and the label as they stood before this frame wore them down.
    gRoundView.bodyFlash = gRound.comboFlash;
    if (gRound.comboFlash > 0) gRound.comboFlash -= 2;
    gRoundView.comboLabelShown = gRound.comboLabelTimer > 0;
    if (gRound.comboLabelTimer > 0) gRound.comboLabelTimer -= 1;
}
