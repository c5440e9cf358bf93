#include "round/reach.h"

#include "round/round_state.h"

#include <cmath>

namespace {

// Around the limit a band wide enough that a squared distance outside it cannot round
// across the limit; inside it the exact rounded root decides.
inline double Band(float limit) {
    return 1e-4 * std::fabs((double)limit) + 1e-4;
}

inline double SquaredDistance(float ax, float ay, float bx, float by) {
    float dx = ax - bx, dy = ay - by;
    return (double)dx * dx + (double)dy * dy;
}

} // namespace

float RoundedDistance(float ax, float ay, float bx, float by) {
    return (float)std::sqrt(SquaredDistance(ax, ay, bx, by));
}

bool NearerThan(float ax, float ay, float bx, float by, float limit) {
    if (!(limit > 0)) return false;
    double s = SquaredDistance(ax, ay, bx, by);
    double lo = limit - Band(limit), hi = limit + Band(limit);
    if (s > hi * hi) return false;
    if (lo > 0 && s < lo * lo) return true;
    return (float)std::sqrt(s) < limit;
}

bool FartherThan(float ax, float ay, float bx, float by, float limit) {
    if (limit < 0) return true;
    double s = SquaredDistance(ax, ay, bx, by);
    double lo = limit - Band(limit), hi = limit + Band(limit);
    if (s > hi * hi) return true;
    if (lo > 0 && s < lo * lo) return false;
    return (float)std::sqrt(s) > limit;
}

BodyBounds MeasureBody() {
    BodyBounds b = {gRound.amoebaBody[0].x, gRound.amoebaBody[0].y, gRound.amoebaBody[0].x,
                    gRound.amoebaBody[0].y};
    for (const Point& p : gRound.amoebaBody) {
        b.minX = std::fmin(b.minX, p.x);
        b.maxX = std::fmax(b.maxX, p.x);
        b.minY = std::fmin(b.minY, p.y);
        b.maxY = std::fmax(b.maxY, p.y);
    }
    return b;
}

bool TouchesBody(const BodyBounds& box, float x, float y, float reach) {
    // One pixel of slack keeps the box test on the safe side of any rounding.
    float slack = reach + 1;
    if (x < box.minX - slack || x > box.maxX + slack || y < box.minY - slack ||
        y > box.maxY + slack)
        return false;
    for (const Point& p : gRound.amoebaBody)
        if (NearerThan(x, y, p.x, p.y, reach)) return true;
    return false;
}
