#include "round/round_state.h"

#include "app/assets.h"
#include "platform/platform.h"
#include "round/reach.h"

#include <cmath>

namespace {

void Steer() {
    int bits = ReadPadState(PadKeyboardAndPad1);
    if (bits & PadUp) {
        amoebaVY -= 0.1 * amoebaSpeed;
        if (amoebaVY < -amoebaSpeed) amoebaVY = -amoebaSpeed;
    }
    if (bits & PadDown) {
        amoebaVY += 0.1 * amoebaSpeed;
        if (amoebaVY > amoebaSpeed) amoebaVY = amoebaSpeed;
    }
    if (bits & PadLeft) {
        amoebaVX -= 0.1 * amoebaSpeed;
        if (amoebaVX < -amoebaSpeed) amoebaVX = -amoebaSpeed;
    }
    if (bits & PadRight) {
        amoebaVX += 0.1 * amoebaSpeed;
        if (amoebaVX > amoebaSpeed) amoebaVX = amoebaSpeed;
    }
    amoebaX += amoebaVX;
    amoebaY += amoebaVY;
    if (FartherThan(amoebaX, amoebaY, DishX, DishY, AmoebaLimit)) {
        amoebaX -= amoebaVX;
        amoebaY -= amoebaVY;
    }
}

float Limit(float v, float limit) {
    if (v < -limit) return -limit;
    if (v > limit) return limit;
    return v;
}

// Each point springs toward its place on the circle; the pull is divided by the point's
// distance from the centre, so a small amoeba gathers itself faster.
void Springs() {
    static double cosines[31], sines[31];
    static bool anglesReady = false;
    const int step = 360 / (amoebaPointCount - 1);
    if (!anglesReady) {
        for (int i = 0; i < 31; ++i) {
            double a = DegToRad((float)(i * step));
            cosines[i] = std::cos(a);
            sines[i] = std::sin(a);
        }
        anglesReady = true;
    }
    for (int i = 0; i < 31; ++i) {
        Point& p = amoebaBody[i];
        float dist = RoundedDistance(amoebaX, amoebaY, p.x, p.y);
        if (dist == 0) continue; // a point on the centre has no direction to pull along
        float placeX = (float)(amoebaX + cosines[i] * amoebaStamina);
        float placeY = (float)(amoebaY + sines[i] * amoebaStamina);
        float offX = placeX - p.x, offY = placeY - p.y;
        float moveX = Limit(amoebaSpeed * amoebaFluidity * offX / dist, amoebaSpeed);
        float moveY = Limit(amoebaSpeed * amoebaFluidity * offY / dist, amoebaSpeed);
        p.x += moveX;
        p.y += moveY;
        if (FartherThan(p.x, p.y, DishX, DishY, BodyLimit)) {
            p.x -= moveX;
            p.y -= moveY;
        }
    }
    amoebaBody[30] = amoebaBody[0];
}

} // namespace

void StepAmoeba() {
    if (amoebaAlive > 0) Steer();
    amoebaVX -= amoebaVX * 0.1;
    amoebaVY -= amoebaVY * 0.1;
    Springs();

    // The fan's centre: halfway between point 0 and the point opposite it.
    float mx = (amoebaBody[0].x + amoebaBody[15].x) * 0.5;
    float my = (amoebaBody[0].y + amoebaBody[15].y) * 0.5;

    float q = amoebaStamina / staminaMax;
    unsigned int colour =
        MakeColor((int)(240 - 240 * q), (int)(120 * q + 70 + comboFlash), (int)(120 * q + 120));
    if (comboFlash > 0) comboFlash -= 2;

    for (int i = 0; i < 30; ++i)
        DrawTri((int)amoebaBody[i].x, (int)amoebaBody[i].y, (int)amoebaBody[i + 1].x,
                (int)amoebaBody[i + 1].y, (int)mx, (int)my, colour, 1);

    if (comboLabelTimer > 0) {
        int w = MeasureTextWithFont(font16, "x%d", comboCount);
        PrintfWithFont((int)(mx - w / 2), (int)(my - 8), MakeColor(240, 20, 30), font16, "x%d",
                       comboCount);
        comboLabelTimer -= 1;
    }
}
