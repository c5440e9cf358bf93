// The random numbers behind RandomUpTo: the 32-bit Mersenne Twister (MT19937, word for word
// the standard's std::mt19937). Inline, because a round draws thousands of numbers a pass
// and most of its ranges are constants the compiler divides by with a multiplication.
#pragma once

#include <cstdint>

namespace plat {

struct Twister {
    static constexpr int N = 624;
    uint32_t mt[N];
    uint32_t out[N]; // the next N words, tempered all at once
    int next = N;
    void Refill();
    uint32_t Word() {
        if (next >= N) Refill();
        return out[next++];
    }
};

extern Twister twister;

// The ways this processor can refill a block, narrowest first, into `ways`; their count.
// Refill takes the last: each gives the same words.
using RefillBlock = void (*)(Twister&);
int RefillWays(RefillBlock (&ways)[3]);

} // namespace plat

// Uniform 0..n, both ends included: the top part of the 32-bit words that would favour the
// low numbers is drawn again.
inline int RandomUpTo(int n) {
    if (n <= 0) return 0;
    const uint32_t range = (uint32_t)n + 1;
    const uint64_t limit = 0x100000000ull / range * range;
    for (;;) {
        uint32_t r = plat::twister.Word();
        if (r < limit) return (int)(r % range);
    }
}
