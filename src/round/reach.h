// SPDX-License-Identifier: MIT
// Distances of the round and the eating reach against the amoeba's body.
// A distance is taken from the differences rounded to float, the root in double and the
// result rounded to float; the comparisons below give exactly that rule's answer while
// taking the root only in the thin band where rounding could decide it. They are inline:
// a round makes thousands of them a pass.
#pragma once

#include "round/round_state.h"

#include <cmath>

namespace reach {

// Around the limit a band wide enough that a squared distance outside it cannot round
// across the limit; inside it the exact rounded root decides.
inline double Band(float limit) {
    return 1e-4 * std::fabs((double)limit) + 1e-4;
}

// For a limit of at least 1: a sum of squares taken in float below this lies inside the
// limit whatever its roundings (three, each within a relative 2^-24: far less than the
// 0.1 % left).
constexpr float SurelyInside(float limit) {
    return limit * limit * 0.999f;
}

inline double SquaredDistance(float ax, float ay, float bx, float by) {
    float dx = ax - bx, dy = ay - by;
    return (double)dx * dx + (double)dy * dy;
}

} // namespace reach

float RoundedDistance(float ax, float ay, float bx, float by);

// distance < limit
inline bool NearerThan(float ax, float ay, float bx, float by, float limit) {
    if (!(limit > 0)) return false;
    double s = reach::SquaredDistance(ax, ay, bx, by);
    double lo = limit - reach::Band(limit), hi = limit + reach::Band(limit);
    if (s > hi * hi) return false;
    if (lo > 0 && s < lo * lo) return true;
    return (float)std::sqrt(s) < limit;
}

// distance > limit
inline bool FartherThan(float ax, float ay, float bx, float by, float limit) {
    if (limit < 0) return true;
    if (limit >= 1) { // most points lie well inside the walls: the float sum answers
        float dx = ax - bx, dy = ay - by;
        if (dx * dx + dy * dy < reach::SurelyInside(limit)) return false;
    }
    double s = reach::SquaredDistance(ax, ay, bx, by);
    double lo = limit - reach::Band(limit), hi = limit + reach::Band(limit);
    if (s > hi * hi) return true;
    if (lo > 0 && s < lo * lo) return false;
    return (float)std::sqrt(s) > limit;
}

// The body's extent, taken once per frame: the body does not move while bacteria eat.
struct BodyBounds {
    float minX, minY, maxX, maxY;
};
BodyBounds MeasureBody();

// What the eat test needs of the body: the reach, and the extent widened by it and by one
// pixel of slack, which keeps the box test on the safe side of any rounding. Worked out
// again only when the reach changes.
struct BodyReach {
    float reach;
    float minX, minY, maxX, maxY;
};

inline BodyReach WidenBody(const BodyBounds& box, float reach) {
    float slack = reach + 1;
    return {reach, box.minX - slack, box.minY - slack, box.maxX + slack, box.maxY + slack};
}

// Whether any body point lies nearer than the reach to (x, y).
inline bool TouchesBody(const BodyReach& body, float x, float y) {
    if (x < body.minX || x > body.maxX || y < body.minY || y > body.maxY) return false;
    for (const Point& p : gRound.amoebaBody)
        if (NearerThan(x, y, p.x, p.y, body.reach)) return true;
    return false;
}
