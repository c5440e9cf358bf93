// SPDX-License-Identifier: MIT
// Four 32-bit lanes side by side, in the vector arithmetic GCC and Clang share: SSE2 on
// x86-64, SIMD128 or plain scalar code in WebAssembly. Every operation works lane by lane
// exactly as the scalar one does (float additions round as float additions), so code that
// does four things at once gives what doing them one after another gives.
#pragma once

#include <cstdint>
#include <cstring>

typedef uint32_t Words4 __attribute__((vector_size(16)));
typedef int32_t Ints4 __attribute__((vector_size(16)));
typedef float Floats4 __attribute__((vector_size(16)));

inline Floats4 Splat(float v) {
    return Floats4{v, v, v, v};
}

inline Ints4 Splat(int v) {
    return Ints4{v, v, v, v};
}

// Rows to columns: afterwards a holds the first lanes of the four, b the second, and so on.
template <class V> inline void Transpose(V& a, V& b, V& c, V& d) {
    const V ab0 = __builtin_shufflevector(a, b, 0, 4, 1, 5);
    const V ab1 = __builtin_shufflevector(a, b, 2, 6, 3, 7);
    const V cd0 = __builtin_shufflevector(c, d, 0, 4, 1, 5);
    const V cd1 = __builtin_shufflevector(c, d, 2, 6, 3, 7);
    a = __builtin_shufflevector(ab0, cd0, 0, 1, 4, 5);
    b = __builtin_shufflevector(ab0, cd0, 2, 3, 6, 7);
    c = __builtin_shufflevector(ab1, cd1, 0, 1, 4, 5);
    d = __builtin_shufflevector(ab1, cd1, 2, 3, 6, 7);
}

// Whether every lane of a comparison's result (all ones or all zeros) holds.
inline bool AllTrue(Ints4 m) {
    uint64_t half[2];
    memcpy(half, &m, sizeof half);
    return (half[0] & half[1]) == ~0ull;
}
