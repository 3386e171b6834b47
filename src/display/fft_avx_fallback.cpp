// The wide pass where the processor has no AVX (WebAssembly): the CPU check never selects it.
// It runs the same butterflies one point per 128-bit register, reading each twiddle's pair of
// factors from the wide layout, so the bits are those of the wide pass.
#include <emmintrin.h>

#include "display/fft_avx.h"
#include "display/fft_pass.h"

namespace zarni::display {

namespace {

struct Lanes {
    __m128d cos;
    __m128d sin;
};

struct Side {
    const double* cos;
    const double* sin;
    Lanes At(std::size_t k) const { return {_mm_loadu_pd(cos + 2 * k), _mm_loadu_pd(sin + 2 * k)}; }
};

struct Narrow {
    using Register = __m128d;
    using Lanes = display::Lanes;
    static constexpr std::size_t kPoints = 1;

    static void Butterfly(__m128d& u, __m128d& b, const Lanes& w) {
        const __m128d swapped = _mm_shuffle_pd(b, b, 1);
        const __m128d v = _mm_add_pd(_mm_mul_pd(b, w.cos), _mm_mul_pd(swapped, w.sin));
        b = _mm_sub_pd(u, v);
        u = _mm_add_pd(u, v);
    }
    static __m128d Load(const Complex* c) { return _mm_loadu_pd(&c->re); }
    static void Store(Complex* c, __m128d v) { _mm_storeu_pd(&c->re, v); }
};

}  // namespace

void RadixFourAvx(Complex* data, std::size_t n, std::size_t half, const double* cos,
                  const double* sin) {
    const auto stage = [cos, sin](std::size_t h) { return Side{cos + 2 * h, sin + 2 * h}; };
    RadixFourPass<Narrow>(data, n, half, stage(half), stage(2 * half));
}

}  // namespace zarni::display
