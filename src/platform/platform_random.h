// SPDX-License-Identifier: MIT
// The random numbers behind RandomUpTo: the 32-bit Mersenne Twister (MT19937, word for word
// the standard's std::mt19937). Inline, because a round draws thousands of numbers a pass
// and most of its ranges are constants the compiler divides by with a multiplication.
#pragma once

#include "platform/lanes.h"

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

// The words at or above it are drawn again for 0..n: those would favour the low numbers.
constexpr uint64_t DrawLimit(int n) {
    return 0x100000000ull / ((uint32_t)n + 1) * ((uint32_t)n + 1);
}

} // namespace plat

// Uniform 0..n, both ends included: the top part of the 32-bit words that would favour the
// low numbers is drawn again.
inline int RandomUpTo(int n) {
    if (n <= 0) return 0;
    const uint32_t range = (uint32_t)n + 1;
    const uint64_t limit = plat::DrawLimit(n);
    for (;;) {
        uint32_t r = plat::twister.Word();
        if (r < limit) return (int)(r % range);
    }
}

// A loop that draws four at a time keeps the block's position in a local, where the stores
// of the loop cannot touch it, instead of in the twister. Anything else that draws while it
// runs goes through Lend, which hands the position over and takes it back.
class RandomRun {
  public:
    RandomRun() : next(plat::twister.next) {}
    ~RandomRun() { plat::twister.next = next; }
    RandomRun(const RandomRun&) = delete;
    RandomRun& operator=(const RandomRun&) = delete;

    template <class F> void Lend(F&& f) {
        plat::twister.next = next;
        f();
        next = plat::twister.next;
    }

    // RandomUpTo(A), (B), (C) and (D) drawn one after another. While the block holds all
    // four words and none of them is drawn again, which is nearly always, one check serves.
    template <int A, int B, int C, int D> void UpTo4(int& a, int& b, int& c, int& d) {
        static_assert(A > 0 && B > 0 && C > 0 && D > 0, "0..0 draws no word");
        if (next <= plat::Twister::N - 4) {
            const uint32_t* w = plat::twister.out + next;
            if (w[0] < plat::DrawLimit(A) && w[1] < plat::DrawLimit(B) &&
                w[2] < plat::DrawLimit(C) && w[3] < plat::DrawLimit(D)) {
                a = (int)(w[0] % ((uint32_t)A + 1));
                b = (int)(w[1] % ((uint32_t)B + 1));
                c = (int)(w[2] % ((uint32_t)C + 1));
                d = (int)(w[3] % ((uint32_t)D + 1));
                next += 4;
                return;
            }
        }
        Lend([&] {
            a = RandomUpTo(A);
            b = RandomUpTo(B);
            c = RandomUpTo(C);
            d = RandomUpTo(D);
        });
    }

    // Four rounds of UpTo4 at once, the i-th round in lane i, looked at without drawing them:
    // false when the block does not hold all sixteen words or one of them would be drawn
    // again. Skip(16) then draws them.
    template <int A, int B, int C, int D> bool Peek4x4(Ints4& a, Ints4& b, Ints4& c, Ints4& d) {
        static_assert(A > 0 && B > 0 && C > 0 && D > 0, "0..0 draws no word");
        if (next > plat::Twister::N - 16) return false;
        const uint32_t* words = plat::twister.out + next;
        Words4 wa, wb, wc, wd;
        memcpy(&wa, words, sizeof wa);
        memcpy(&wb, words + 4, sizeof wb);
        memcpy(&wc, words + 8, sizeof wc);
        memcpy(&wd, words + 12, sizeof wd);
        Transpose(wa, wb, wc, wd);
        if (!AllTrue((wa <= LastKept(A)) & (wb <= LastKept(B)) & (wc <= LastKept(C)) &
                     (wd <= LastKept(D))))
            return false;
        a = (Ints4)(wa % ((uint32_t)A + 1));
        b = (Ints4)(wb % ((uint32_t)B + 1));
        c = (Ints4)(wc % ((uint32_t)C + 1));
        d = (Ints4)(wd % ((uint32_t)D + 1));
        return true;
    }
    void Skip(int words) { next += words; }

  private:
    static constexpr uint32_t LastKept(int n) { return (uint32_t)(plat::DrawLimit(n) - 1); }

    int next;
};
