#pragma once

// The radix-2 butterfly on one complex point per 128-bit register, and its twiddles stored side by
// side: shared by the plain pass and the wide pass's stand-in where there is no AVX.

#include <emmintrin.h>

#include <cstddef>

#include "display/fft.h"

namespace zarni::display {

// The twiddle w = cos − i·sin as the two factors of one butterfly: {cos, cos} and {sin, −sin}.
struct Lanes {
    __m128d cos;
    __m128d sin;
};

// Twiddle k of a stage within a block: its factors stored side by side from `cos` and `sin`.
struct Side {
    const double* cos;
    const double* sin;
    Lanes At(std::size_t k) const { return {_mm_loadu_pd(cos + 2 * k), _mm_loadu_pd(sin + 2 * k)}; }
};

// The butterflies on one point per register.
struct Sse2 {
    using Register = __m128d;
    using Lanes = display::Lanes;
    static constexpr std::size_t kPoints = 1;

    // One radix-2 butterfly in the arithmetic of the plain loop: v = b·w with
    // v.re = b.re·cos + b.im·sin and v.im = b.im·cos − b.re·sin (a product with −sin added),
    // then u + v and u − v. Each lane does what the scalar code does, so the bits agree.
    static void Butterfly(__m128d& u, __m128d& b, const Lanes& w) {
        const __m128d swapped = _mm_shuffle_pd(b, b, 1);
        const __m128d v = _mm_add_pd(_mm_mul_pd(b, w.cos), _mm_mul_pd(swapped, w.sin));
        b = _mm_sub_pd(u, v);
        u = _mm_add_pd(u, v);
    }
    static __m128d Load(const Complex* c) { return _mm_loadu_pd(&c->re); }
    static void Store(Complex* c, __m128d v) { _mm_storeu_pd(&c->re, v); }
};

}  // namespace zarni::display
