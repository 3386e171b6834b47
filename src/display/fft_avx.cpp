#include "display/fft_avx.h"

#include <immintrin.h>

namespace zarni::display {

namespace {

struct Lanes {
    __m256d cos;
    __m256d sin;
};

// Twiddles i and i + 1.
Lanes FactorsAt(const double* cos, const double* sin, std::size_t i) {
    return {_mm256_loadu_pd(cos + 2 * i), _mm256_loadu_pd(sin + 2 * i)};
}

// Fft's butterfly on two points per register: v = b·w, then u + v and u − v.
inline void Butterfly(__m256d& u, __m256d& b, const Lanes& w) {
    const __m256d swapped = _mm256_permute_pd(b, 0x5);
    const __m256d v = _mm256_add_pd(_mm256_mul_pd(b, w.cos), _mm256_mul_pd(swapped, w.sin));
    b = _mm256_sub_pd(u, v);
    u = _mm256_add_pd(u, v);
}

__m256d Load(const Complex* c) {
    return _mm256_loadu_pd(&c->re);
}

void Store(Complex* c, __m256d v) {
    _mm256_storeu_pd(&c->re, v);
}

}  // namespace

void RadixFourAvx(Complex* data, std::size_t n, std::size_t half, const double* cos,
                  const double* sin) {
    const auto four = [half](Complex* a, const Lanes& f1, const Lanes& f2, const Lanes& f3) {
        __m256d p0 = Load(a);
        __m256d p1 = Load(a + half);
        __m256d p2 = Load(a + 2 * half);
        __m256d p3 = Load(a + 3 * half);
        Butterfly(p0, p1, f1);
        Butterfly(p2, p3, f1);
        Butterfly(p0, p2, f2);
        Butterfly(p1, p3, f3);
        Store(a, p0);
        Store(a + half, p1);
        Store(a + 2 * half, p2);
        Store(a + 3 * half, p3);
    };
    if (4 * half * half < n) {
        // More groups than twiddles: each pair's twiddles are set up once.
        for (std::size_t k = 0; k < half; k += 2) {
            const Lanes f1 = FactorsAt(cos, sin, half + k);
            const Lanes f2 = FactorsAt(cos, sin, 2 * half + k);
            const Lanes f3 = FactorsAt(cos, sin, 3 * half + k);
            for (Complex* a = data + k; a < data + n; a += 4 * half) {
                four(a, f1, f2, f3);
            }
        }
        return;
    }
    for (Complex* group = data; group < data + n; group += 4 * half) {
        for (std::size_t k = 0; k < half; k += 2) {
            four(group + k, FactorsAt(cos, sin, half + k), FactorsAt(cos, sin, 2 * half + k),
                 FactorsAt(cos, sin, 3 * half + k));
        }
    }
}

}  // namespace zarni::display
