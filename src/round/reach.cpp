// SPDX-License-Identifier: MIT
#include "round/reach.h"

#include "round/round_state.h"

#include <algorithm>
#include <cmath>

float RoundedDistance(float ax, float ay, float bx, float by) {
    return (float)std::sqrt(reach::SquaredDistance(ax, ay, bx, by));
}

BodyBounds MeasureBody() {
    BodyBounds b = {gRound.amoebaBody[0].x, gRound.amoebaBody[0].y, gRound.amoebaBody[0].x,
                    gRound.amoebaBody[0].y};
    for (const Point& p : gRound.amoebaBody) {
        // A point that is not a number widens nothing; one as the first point leaves the
        // box open, so every bacterium goes on to the exact test.
        b.minX = std::min(b.minX, p.x);
        b.maxX = std::max(b.maxX, p.x);
        b.minY = std::min(b.minY, p.y);
        b.maxY = std::max(b.maxY, p.y);
    }
    return b;
}
