// SPDX-License-Identifier: MIT
// The random numbers every round is made of: the words are the standard Mersenne Twister's
// however the block is refilled.
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

namespace {

TEST(RandomNumbers, EveryRefillGivesTheStandardTwistersWords) {
    plat::RefillBlock ways[3];
    const int count = plat::RefillWays(ways);
    ASSERT_GE(count, 1);
    for (int w = 0; w < count; ++w) {
        SeedRandom(0x0123456789ABCDEFull);
        plat::Twister t = plat::twister;
        std::seed_seq words{0x89ABCDEFu, 0x01234567u}; // as SeedRandom splits the seed
        std::mt19937 standard(words);
        for (int block = 0; block < 4; ++block) {
            ways[w](t);
            for (int i = 0; i < plat::Twister::N; ++i)
                ASSERT_EQ(t.out[i], standard())
                    << "way " << w << ", block " << block << ", word " << i;
        }
    }
    // And as the game draws them, whichever way Refill took.
    SeedRandom(77);
    std::seed_seq words{77u, 0u};
    std::mt19937 standard(words);
    for (int i = 0; i < 2000; ++i) {
        const uint64_t high = standard();
        ASSERT_EQ(NewRandomSeed(), high << 32 | standard()) << i;
    }
}

} // namespace
