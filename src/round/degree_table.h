// SPDX-License-Identifier: MIT
// Sine and cosine of whole degrees from a table, not the C library: its last bit differs
// between libraries, and the round's rules must give the same numbers everywhere.
#pragma once

extern const double degreeSines[361];
extern const double degreeCosines[361];

// sin and cos of DegToRad(degrees) for 0..360; other angles are taken modulo 360.
inline int DegreeIndex(int degrees) {
    if (degrees >= 0 && degrees <= 360) return degrees;
    int d = degrees % 360;
    return d < 0 ? d + 360 : d;
}
inline double SinDegrees(int degrees) {
    return degreeSines[DegreeIndex(degrees)];
}
inline double CosDegrees(int degrees) {
    return degreeCosines[DegreeIndex(degrees)];
}
