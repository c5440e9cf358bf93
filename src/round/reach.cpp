#include "round/reach.h"

#include "round/round_state.h"

#include <cmath>

float RoundedDistance(float ax, float ay, float bx, float by) {
    return (float)std::sqrt(reach::SquaredDistance(ax, ay, bx, by));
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
