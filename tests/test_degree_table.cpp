// SPDX-License-Identifier: MIT
// The round's sine and cosine table holds, bit for bit, what this machine's C library gives
// for DegToRad of every whole degree, so the table changed no result of the rules.
#include "round/degree_table.h"
#include "round/round_state.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

uint64_t Bits(double v) {
    uint64_t b;
    memcpy(&b, &v, sizeof b);
    return b;
}

TEST(DegreeTable, EqualsTheCLibraryBitForBit) {
    for (int d = 0; d <= 360; ++d) {
        const double a = DegToRad((float)d);
        EXPECT_EQ(Bits(SinDegrees(d)), Bits(std::sin(a))) << "sin " << d;
        EXPECT_EQ(Bits(CosDegrees(d)), Bits(std::cos(a))) << "cos " << d;
    }
}

TEST(DegreeTable, AnglesOutsideATurnWrap) {
    // 360 keeps its own entry (2 pi rounded is not 0); beyond it the angle wraps.
    EXPECT_NE(Bits(SinDegrees(360)), Bits(SinDegrees(0)));
    const int cases[][2] = {{361, 1}, {720, 0}, {-1, 359}, {-360, 0}, {-725, 355}};
    for (const auto& c : cases) {
        EXPECT_EQ(Bits(SinDegrees(c[0])), Bits(SinDegrees(c[1]))) << c[0];
        EXPECT_EQ(Bits(CosDegrees(c[0])), Bits(CosDegrees(c[1]))) << c[0];
    }
}

} // namespace
