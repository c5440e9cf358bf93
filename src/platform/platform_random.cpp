#include "platform/platform_internal.h"

#include <random>

namespace plat {

namespace {

constexpr int N = Twister::N, M = 397;
constexpr uint32_t Matrix = 0x9908B0DFu, Upper = 0x80000000u, Lower = 0x7FFFFFFFu;

uint32_t Twist(uint32_t a, uint32_t b, uint32_t far) {
    uint32_t y = (a & Upper) | (b & Lower);
    return far ^ (y >> 1) ^ ((0u - (y & 1u)) & Matrix); // no branch: the loops vectorise
}

Twister Seeded(uint32_t s) {
    Twister t;
    t.mt[0] = s;
    for (int i = 1; i < N; ++i) t.mt[i] = 1812433253u * (t.mt[i - 1] ^ (t.mt[i - 1] >> 30)) + i;
    t.next = plat::Twister::N;
    return t;
}

} // namespace

Twister twister = Seeded(5489u);

void Twister::Refill() {
    int i = 0;
    for (; i < N - M; ++i) mt[i] = Twist(mt[i], mt[i + 1], mt[i + M]);
    for (; i < N - 1; ++i) mt[i] = Twist(mt[i], mt[i + 1], mt[i + M - N]);
    mt[N - 1] = Twist(mt[N - 1], mt[0], mt[M - 1]);
    for (i = 0; i < N; ++i) {
        uint32_t y = mt[i];
        y ^= y >> 11;
        y ^= (y << 7) & 0x9D2C5680u;
        y ^= (y << 15) & 0xEFC60000u;
        out[i] = y ^ (y >> 18);
    }
    next = 0;
}

void SeedRandomWord(uint32_t seed) {
    twister = Seeded(seed);
}

} // namespace plat

uint64_t NewRandomSeed() {
    uint64_t high = plat::twister.Word();
    return high << 32 | plat::twister.Word();
}

void SeedRandom(uint64_t seed) {
    // As std::mt19937 seeds itself from a seed sequence.
    std::seed_seq words{(uint32_t)seed, (uint32_t)(seed >> 32)};
    plat::Twister& t = plat::twister;
    words.generate(t.mt, t.mt + plat::Twister::N);
    bool zero = (t.mt[0] & plat::Upper) == 0;
    for (int i = 1; i < plat::Twister::N && zero; ++i) zero = t.mt[i] == 0;
    if (zero) t.mt[0] = plat::Upper;
    t.next = plat::Twister::N;
}
