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

// Whether any body point lies nearer than `reach` to (x, y).
inline bool TouchesBody(const BodyBounds& box, float x, float y, float reach) {
    // One pixel of slack keeps the box test on the safe side of any rounding.
    float slack = reach + 1;
    if (x < box.minX - slack || x > box.maxX + slack || y < box.minY - slack ||
        y > box.maxY + slack)
        return false;
    for (const Point& p : gRound.amoebaBody)
        if (NearerThan(x, y, p.x, p.y, reach)) return true;
    return false;
}
