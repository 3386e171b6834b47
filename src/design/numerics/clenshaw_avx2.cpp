// Four points per instruction, kClenshawPoints / 4 registers side by side so that their
// recurrences overlap; each lane does the scalar arithmetic in the scalar order. Compiled for
// AVX2 alone and only called after ErrorPathSupported(kAvx2).
#include <immintrin.h>

#include "design/numerics/clenshaw_kernel.h"

namespace zarni::design {

void ClenshawAvx2(const double* series, std::size_t terms, const double* x, double* next,
                  double* after) {
    constexpr std::size_t kLanes = 4;
    constexpr std::size_t kRegisters = kClenshawPoints / kLanes;
    static_assert(kRegisters * kLanes == kClenshawPoints);
    const __m256d two = _mm256_set1_pd(2.0);
    __m256d twiceX[kRegisters];
    __m256d n[kRegisters];
    __m256d a[kRegisters];
    for (std::size_t r = 0; r < kRegisters; ++r) {
        // 2 x first, as the scalar product 2.0 * x * next groups it.
        twiceX[r] = _mm256_mul_pd(two, _mm256_loadu_pd(x + r * kLanes));
        n[r] = _mm256_loadu_pd(next + r * kLanes);
        a[r] = _mm256_loadu_pd(after + r * kLanes);
    }
    for (std::size_t k = terms - 1; k >= 1; --k) {
        const __m256d coefficient = _mm256_set1_pd(series[k]);
        for (std::size_t r = 0; r < kRegisters; ++r) {
            // ((a + ((2 x) next)) - after)
            const __m256d b =
                _mm256_sub_pd(_mm256_add_pd(coefficient, _mm256_mul_pd(twiceX[r], n[r])), a[r]);
            a[r] = n[r];
            n[r] = b;
        }
    }
    for (std::size_t r = 0; r < kRegisters; ++r) {
        _mm256_storeu_pd(next + r * kLanes, n[r]);
        _mm256_storeu_pd(after + r * kLanes, a[r]);
    }
}

}  // namespace zarni::design
