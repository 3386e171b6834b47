// The machine's throughput of vdivpd on four lanes. Compiled for AVX2 alone and only called after
// ErrorPathSupported(kAvx2).
#include <immintrin.h>

#include <chrono>

#include "divide_rate.h"

namespace zarni::design::bench {

double DivideNanosecondsAvx2(long divisions) {
    // Eight chains keep more divisions in flight than the divider's latency needs.
    constexpr int kChains = 8;
    const __m256d divisor = _mm256_set1_pd(1.0000001);
    __m256d chain[kChains];
    for (int c = 0; c < kChains; ++c) {
        chain[c] = _mm256_set1_pd(1.0 + c);
    }
    const long rounds = divisions / kChains;
    const auto start = std::chrono::steady_clock::now();
    for (long i = 0; i < rounds; ++i) {
        for (int c = 0; c < kChains; ++c) {
            chain[c] = _mm256_div_pd(chain[c], divisor);
        }
    }
    const auto stop = std::chrono::steady_clock::now();
    __m256d sum = chain[0];
    for (int c = 1; c < kChains; ++c) {
        sum = _mm256_add_pd(sum, chain[c]);
    }
    volatile double keep = _mm256_cvtsd_f64(sum);
    (void)keep;
    return std::chrono::duration<double, std::nano>(stop - start).count() /
           static_cast<double>(rounds * kChains);
}

}  // namespace zarni::design::bench
