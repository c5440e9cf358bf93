// Distances of the round and the eating reach against the amoeba's body.
// A distance is taken from the differences rounded to float, the root in double and the
// result rounded to float; the comparisons below give exactly that rule's answer while
// taking the root only in the thin band where rounding could decide it.
#pragma once

float RoundedDistance(float ax, float ay, float bx, float by);
bool NearerThan(float ax, float ay, float bx, float by, float limit);  // distance < limit
bool FartherThan(float ax, float ay, float bx, float by, float limit); // distance > limit

// The body's extent, taken once per frame: the body does not move while bacteria eat.
struct BodyBounds {
    float minX, minY, maxX, maxY;
};
BodyBounds MeasureBody();
// Whether any body point lies nearer than `reach` to (x, y).
bool TouchesBody(const BodyBounds& box, float x, float y, float reach);
