#include "display/fft_avx.h"

#include <immintrin.h>

#include "display/fft_pass.h"

namespace zarni::display {

namespace {

struct Lanes {
    __m256d cos;
    __m256d sin;
};

// Twiddles k and k + 1 of a stage within a block: their factors side by side.
struct Side {
    const double* cos;
    const double* sin;
    Lanes At(std::size_t k) const {
        return {_mm256_loadu_pd(cos + 2 * k), _mm256_loadu_pd(sin + 2 * k)};
    }
};

// The butterflies on two neighbouring points per register, each as one SSE2 register does it.
struct Avx {
    using Register = __m256d;
    using Lanes = display::Lanes;
    static constexpr std::size_t kPoints = 2;

    static void Butterfly(__m256d& u, __m256d& b, const Lanes& w) {
        const __m256d swapped = _mm256_permute_pd(b, 0x5);
        const __m256d v = _mm256_add_pd(_mm256_mul_pd(b, w.cos), _mm256_mul_pd(swapped, w.sin));
        b = _mm256_sub_pd(u, v);
        u = _mm256_add_pd(u, v);
    }
    static __m256d Load(const Complex* c) { return _mm256_loadu_pd(&c->re); }
    static void Store(Complex* c, __m256d v) { _mm256_storeu_pd(&c->re, v); }
};

}  // namespace

void RadixFourAvx(Complex* data, std::size_t n, std::size_t half, const double* cos,
                  const double* sin) {
    const auto stage = [cos, sin](std::size_t h) { return Side{cos + 2 * h, sin + 2 * h}; };
    RadixFourPass<Avx>(data, n, half, stage(half), stage(2 * half));
}

}  // namespace zarni::display
