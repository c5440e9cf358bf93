// SPDX-License-Identifier: MIT
// The random numbers every round is made of: the words are the standard Mersenne Twister's
// however the block is refilled, and draws taken four or sixteen at a time come out exactly
// as the same draws taken one by one.
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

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

// A quarter of its words are drawn again, so the draws' order shows in their values.
constexpr int Wide = 0x60000000;

// The draws a bacterium's turn takes, and one whose first range draws words again.
const int turnRanges[4] = {2, 2, 10, 12000};
const int wideRanges[4] = {Wide, 2, 10, Wide};

// Rounds of four through one RandomRun: sixteen at a time where they can be, four at a time
// otherwise, and three single draws lent out every fifth round.
std::vector<int> RunDraws(uint64_t seed, int rounds) {
    SeedRandom(seed);
    std::vector<int> out;
    RandomRun run;
    for (int r = 0; r < rounds; ++r) {
        const bool wide = r % 3 == 1;
        Ints4 a, b, c, d;
        const bool peeked = wide ? run.Peek4x4<Wide, 2, 10, Wide>(a, b, c, d)
                                 : run.Peek4x4<2, 2, 10, 12000>(a, b, c, d);
        if (peeked) {
            run.Skip(16);
            for (int i = 0; i < 4; ++i) out.insert(out.end(), {a[i], b[i], c[i], d[i]});
        } else {
            for (int i = 0; i < 4; ++i) {
                int v[4];
                if (wide)
                    run.UpTo4<Wide, 2, 10, Wide>(v[0], v[1], v[2], v[3]);
                else
                    run.UpTo4<2, 2, 10, 12000>(v[0], v[1], v[2], v[3]);
                out.insert(out.end(), v, v + 4);
            }
        }
        if (r % 5 == 4)
            run.Lend([&] {
                for (int n : {50, 0, 7}) out.push_back(RandomUpTo(n));
            });
    }
    return out;
}

std::vector<int> SingleDraws(uint64_t seed, int rounds) {
    SeedRandom(seed);
    std::vector<int> out;
    for (int r = 0; r < rounds; ++r) {
        const int* ranges = r % 3 == 1 ? wideRanges : turnRanges;
        for (int i = 0; i < 16; ++i) out.push_back(RandomUpTo(ranges[i % 4]));
        if (r % 5 == 4)
            for (int n : {50, 0, 7}) out.push_back(RandomUpTo(n));
    }
    return out;
}

TEST(RandomNumbers, DrawsTakenTogetherAreTheDrawsTakenOneByOne) {
    for (uint64_t seed : {1ull, 2ull, 0xFEEDFACECAFEull}) {
        const std::vector<int> together = RunDraws(seed, 400); // several blocks of words
        ASSERT_EQ(together, SingleDraws(seed, 400)) << "seed " << seed;
        // The run handed the block's place back: the next draw follows on.
        const int next = RandomUpTo(1000);
        SingleDraws(seed, 400);
        EXPECT_EQ(next, RandomUpTo(1000)) << "seed " << seed;
    }
}

} // namespace
