// SPDX-License-Identifier: MIT
#include "platform/platform_internal.h"

#include <cstring>
#include <random>

namespace plat {

namespace {

constexpr int N = Twister::N, M = 397;
constexpr uint32_t Matrix = 0x9908B0DFu, Upper = 0x80000000u, Lower = 0x7FFFFFFFu;

// Written once for one word and for several side by side: the block is refilled a vector
// of words at a time in plain vector arithmetic, on the widest registers the processor has
// (integer work alone, so every width gives the same words). The helpers are always inlined
// into each width's function, so how a wide vector would be passed to one (the ABI warning)
// never matters.
#pragma GCC diagnostic ignored "-Wpsabi"
#define ALWAYS_INLINE inline __attribute__((always_inline))
typedef uint32_t Lanes4 __attribute__((vector_size(16)));
typedef uint32_t Lanes8 __attribute__((vector_size(32)));
typedef uint32_t Lanes16 __attribute__((vector_size(64)));

template <class T> ALWAYS_INLINE T Twist(T a, T b, T far) {
    T y = (a & Upper) | (b & Lower);
    return far ^ (y >> 1) ^ ((0u - (y & 1u)) & Matrix); // no branch
}

template <class T> ALWAYS_INLINE T Temper(T y) {
    y ^= y >> 11;
    y ^= (y << 7) & 0x9D2C5680u;
    y ^= (y << 15) & 0xEFC60000u;
    return y ^ (y >> 18);
}

template <class V> ALWAYS_INLINE V Load(const uint32_t* p) {
    V v;
    memcpy(&v, p, sizeof v);
    return v;
}

template <class V> ALWAYS_INLINE void Store(uint32_t* p, V v) {
    memcpy(p, &v, sizeof v);
}

// Words first to last - 1 of the next block, tempered into `out` at once, each from the
// word `ahead` places on (less N once that part is renewed). A vector at a time reads the
// same: a word is renewed only after the one behind it has read it, and the renewed words
// read lie N - M behind.
template <class V> ALWAYS_INLINE void TwistRange(Twister& t, int first, int last, int ahead) {
    constexpr int width = sizeof(V) / sizeof(uint32_t);
    const int whole = first + (last - first) / width * width;
    for (int i = first; i < whole; i += width) {
        V y = Twist(Load<V>(t.mt + i), Load<V>(t.mt + i + 1), Load<V>(t.mt + i + ahead));
        Store(t.mt + i, y);
        Store(t.out + i, Temper(y));
    }
    for (int i = whole; i < last; ++i) {
        t.mt[i] = Twist(t.mt[i], t.mt[i + 1], t.mt[i + ahead]);
        t.out[i] = Temper(t.mt[i]);
    }
}

template <class V> ALWAYS_INLINE void RefillWith(Twister& t) {
    TwistRange<V>(t, 0, N - M, M);
    TwistRange<V>(t, N - M, N - 1, M - N);
    t.mt[N - 1] = Twist(t.mt[N - 1], t.mt[0], t.mt[M - 1]);
    t.out[N - 1] = Temper(t.mt[N - 1]);
}

void RefillNarrow(Twister& t) {
    RefillWith<Lanes4>(t);
}

#if defined(__x86_64__)
__attribute__((target("avx2"))) void RefillAvx2(Twister& t) {
    RefillWith<Lanes8>(t);
}

__attribute__((target("avx512f"))) void RefillAvx512(Twister& t) {
    RefillWith<Lanes16>(t);
}
#endif

Twister Seeded(uint32_t s) {
    Twister t;
    t.mt[0] = s;
    for (int i = 1; i < N; ++i) t.mt[i] = 1812433253u * (t.mt[i - 1] ^ (t.mt[i - 1] >> 30)) + i;
    t.next = plat::Twister::N;
    return t;
}

} // namespace

Twister twister = Seeded(5489u);

int RefillWays(RefillBlock (&ways)[3]) {
    int n = 0;
    ways[n++] = RefillNarrow;
#if defined(__x86_64__)
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2")) ways[n++] = RefillAvx2;
    if (__builtin_cpu_supports("avx512f")) ways[n++] = RefillAvx512;
#endif
    return n;
}

void Twister::Refill() {
    static const RefillBlock refill = [] {
        RefillBlock ways[3];
        return ways[RefillWays(ways) - 1];
    }();
    refill(*this);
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
