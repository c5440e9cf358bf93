// SPDX-License-Identifier: MIT
// The replay file: what goes in comes out, a long round stays small, and every kind of
// damaged file is refused with one message, without a crash, however it is mangled.
#include "replay/replay_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// A round of `passes` passes whose held keys change every few passes.
Replay Sample(int passes, int keyEvery = 7) {
    Replay r;
    r.seed = 0xFEDCBA9876543210ull;
    const int levels[5] = {5, 1, 4, 2, 5};
    for (int i = 0; i < 5; ++i) r.paramLevel[i] = levels[i];
    r.storyStep = 0;
    r.named = true;
    r.name[0] = 'B';
    r.name[1] = 165;
    r.name[2] = 'Z';
    r.date = 1765000000;
    r.results = {4000000000u, 123456789u, 1234, 17, 5678, 2, passes};
    for (int i = 0; i < passes; ++i) r.bits[i] = (uint8_t)(i / keyEvery * 7 % 16);
    r.hashCount = ReplayHashCount(passes);
    for (int i = 0; i < r.hashCount; ++i) r.hashes[i] = 0x0123456789ABCDEFull * (i + 1);
    return r;
}

// Puts a fresh checksum on bytes changed on purpose, so the reader looks past it.
void Reseal(std::vector<uint8_t>& f) {
    uint32_t crc = Crc32(f.data(), f.size() - 4);
    for (int i = 0; i < 4; ++i) f[f.size() - 4 + i] = (uint8_t)(crc >> (8 * i));
}

std::string DecodeError(const std::vector<uint8_t>& f) {
    Replay out;
    std::string error;
    if (DecodeReplay(f.data(), f.size(), out, error)) return "";
    return error;
}

TEST(ReplayFile, EveryFieldComesBack) {
    const Replay in = Sample(2345);
    std::vector<uint8_t> f = EncodeReplay(in);
    Replay out;
    std::string error;
    ASSERT_TRUE(DecodeReplay(f.data(), f.size(), out, error)) << error;
    EXPECT_EQ(out.simulationVersion, SimulationVersion);
    EXPECT_EQ(out.seed, in.seed);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(out.paramLevel[i], in.paramLevel[i]);
    EXPECT_EQ(ReplayParamCode(out), 51425);
    EXPECT_TRUE(out.named);
    EXPECT_EQ(std::vector<int>(out.name, out.name + 3), (std::vector<int>{'B', 165, 'Z'}));
    EXPECT_EQ(out.date, in.date);
    EXPECT_EQ(out.results.finalScore, 4000000000u); // above 2^31: unsigned all the way
    EXPECT_EQ(out.results.score, in.results.score);
    EXPECT_EQ(out.results.maxCombo, 1234);
    EXPECT_EQ(out.results.maxFrameAverage, 17);
    EXPECT_EQ(out.results.eatenCount, 5678);
    EXPECT_EQ(out.results.endReason, 2);
    EXPECT_EQ(out.results.passes, 2345);
    EXPECT_EQ(0, memcmp(out.bits, in.bits, 2345));
    ASSERT_EQ(out.hashCount, 2345 / 60 + 1);
    for (int i = 0; i < out.hashCount; ++i) EXPECT_EQ(out.hashes[i], in.hashes[i]);
    EXPECT_EQ(EncodeReplay(out), f);
}

TEST(ReplayFile, RunsOfEveryLengthComeBack) {
    // Lengths around the one-byte limit of a run and a round held on one key throughout.
    for (int run : {1, 14, 15, 16, 17, 255, 256, 4000}) {
        Replay in = Sample(4000);
        for (int i = 0; i < 4000; ++i) in.bits[i] = (uint8_t)(i / run % 2 ? 9 : 0); // up and down
        std::vector<uint8_t> f = EncodeReplay(in);
        Replay out;
        std::string error;
        ASSERT_TRUE(DecodeReplay(f.data(), f.size(), out, error)) << run << ": " << error;
        EXPECT_EQ(0, memcmp(out.bits, in.bits, 4000)) << run;
    }
}

TEST(ReplayFile, AFullRoundFitsInAFewKilobytes) {
    // Keys changing every eight passes, as a busy player's do: 500 changes in 4000 passes.
    std::vector<uint8_t> f = EncodeReplay(Sample(4000, 8));
    EXPECT_LT(f.size(), 2048u);
    EXPECT_GT(f.size(), 500u); // the directions are really there
}

// A complete file, broken in one way.
struct Damage {
    const char* what;
    std::vector<uint8_t> (*make)(std::vector<uint8_t> good);
    const char* message; // part of the one message the reader gives
};

const Damage damages[] = {
    {"empty", [](std::vector<uint8_t>) { return std::vector<uint8_t>(); }, "empty file"},
    {"huge",
     [](std::vector<uint8_t> f) {
         f.resize(MaxReplayBytes + 1);
         return f;
     },
     "too large"},
    {"not a replay",
     [](std::vector<uint8_t> f) {
         f[1] = 'X';
         return f;
     },
     "not a replay"},
    {"a text file",
     [](std::vector<uint8_t>) {
         return std::vector<uint8_t>{'h', 'i', '\n'};
     },
     "not a replay"},
    {"future format",
     [](std::vector<uint8_t> f) {
         f[4] = ReplayFormatVersion + 1;
         return f;
     },
     "format version 2"},
    {"format 0",
     [](std::vector<uint8_t> f) {
         f[4] = 0;
         return f;
     },
     "format version 0"},
    {"cut in the header",
     [](std::vector<uint8_t> f) {
         f.resize(40);
         return f;
     },
     "truncated"},
    {"cut in the directions",
     [](std::vector<uint8_t> f) {
         f.resize(70);
         return f;
     },
     "truncated"},
    {"cut in the hashes",
     [](std::vector<uint8_t> f) {
         f.resize(f.size() - 20);
         return f;
     },
     "truncated"},
    {"cut in the checksum",
     [](std::vector<uint8_t> f) {
         f.resize(f.size() - 2);
         return f;
     },
     "truncated"},
    {"a byte too many",
     [](std::vector<uint8_t> f) {
         f.push_back(0);
         return f;
     },
     "after the checksum"},
    {"one bit flipped",
     [](std::vector<uint8_t> f) {
         f[100] ^= 4;
         return f;
     },
     "checksum"},
    {"checksum flipped",
     [](std::vector<uint8_t> f) {
         f.back() ^= 0x80;
         return f;
     },
     "checksum"},
    {"another simulation",
     [](std::vector<uint8_t> f) {
         f[6] = SimulationVersion + 1;
         Reseal(f);
         return f;
     },
     "simulation version 2"},
    {"a level of 6",
     [](std::vector<uint8_t> f) {
         f[16] = 6;
         Reseal(f);
         return f;
     },
     "parameter levels"},
    {"18 points spent",
     [](std::vector<uint8_t> f) {
         f[17] = 2; // 5 2 4 2 5
         Reseal(f);
         return f;
     },
     "parameter levels"},
    {"no match at that step",
     [](std::vector<uint8_t> f) {
         f[26] = 3;
         Reseal(f);
         return f;
     },
     "not a match"},
    {"a name of digits",
     [](std::vector<uint8_t> f) {
         f[22] = '1';
         Reseal(f);
         return f;
     },
     "bad name"},
    {"end reason 3",
     [](std::vector<uint8_t> f) {
         f[25] = 3;
         Reseal(f);
         return f;
     },
     "end reason"},
    {"more passes than a round has",
     [](std::vector<uint8_t> f) {
         f[56] = 0xA1; // 4001
         f[57] = 0x0F;
         Reseal(f);
         return f;
     },
     "pass count"},
    {"runs short of the passes",
     [](std::vector<uint8_t> f) {
         f[56] -= 1;
         Reseal(f);
         return f;
     },
     "do not add up"},
};

TEST(ReplayFile, DamagedFilesAreRefusedWithOneMessage) {
    const std::vector<uint8_t> good = EncodeReplay(Sample(2345));
    ASSERT_EQ(DecodeError(good), "");
    for (const Damage& d : damages) {
        std::string error = DecodeError(d.make(good));
        EXPECT_NE(error.find(d.message), std::string::npos) << d.what << ": " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << d.what;
    }
}

// A few thousand mangled files, with and without a fresh checksum so the checks behind it
// see them too: the reader never reads out of bounds (the sanitizers watch), and whatever
// it accepts keeps the limits the verifier relies on.
TEST(ReplayFile, MangledFilesNeverCrashTheReader) {
    const std::vector<uint8_t> good = EncodeReplay(Sample(700, 3));
    std::mt19937 rng(2024);
    int accepted = 0;
    for (int n = 0; n < 4000; ++n) {
        std::vector<uint8_t> f = good;
        for (int k = 1 + (int)(rng() % 4); k > 0 && !f.empty(); --k) {
            switch (rng() % 5) {
            case 0:
                f[rng() % f.size()] ^= (uint8_t)(1u << (rng() % 8));
                break;
            case 1:
                f[rng() % f.size()] = (uint8_t)rng();
                break;
            case 2:
                f.resize(rng() % f.size() + 1);
                break;
            case 3:
                f.insert(f.begin() + rng() % f.size(), (uint8_t)rng());
                break;
            default:
                f.erase(f.begin() + rng() % f.size());
                break;
            }
        }
        if (f.size() > 4 && rng() % 2) Reseal(f);
        Replay out;
        std::string error;
        if (!DecodeReplay(f.data(), f.size(), out, error)) {
            EXPECT_FALSE(error.empty());
            continue;
        }
        accepted += 1;
        EXPECT_GE(out.results.passes, 1);
        EXPECT_LE(out.results.passes, MaxRoundPasses);
        EXPECT_EQ(out.hashCount, ReplayHashCount(out.results.passes));
        for (int i = 0; i < out.results.passes; ++i) EXPECT_LT(out.bits[i], 16);
    }
    EXPECT_LT(accepted, 4000);
}

} // namespace
