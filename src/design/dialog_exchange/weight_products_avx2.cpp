// Four nodes' products per register, four registers at a time; each lane multiplies the scalar
// factors in the scalar order. Compiled for AVX2 alone and only called after
// ErrorPathSupported(kAvx2).
#include <immintrin.h>

#include "design/dialog_exchange/weight_products.h"

namespace zarni::design {

namespace {

constexpr std::int32_t kLanes = 4;
constexpr std::int32_t kRegisters = kProductLanes / kLanes;

}  // namespace

void WeightProductsAvx2(const double* nodeCos, std::int32_t r, std::int32_t stride,
                        std::int32_t first, std::int32_t count, double* products) {
    double own[kProductLanes];
    double index[kProductLanes];
    for (std::int32_t c = 0; c < kProductLanes; ++c) {
        own[c] = nodeCos[first + (c < count ? c : 0)];
        index[c] = first + c;
    }
    __m256d x[kRegisters];
    __m256d node[kRegisters];
    __m256d p[kRegisters];
    const __m256d one = _mm256_set1_pd(1.0);
    const __m256d two = _mm256_set1_pd(2.0);
    for (std::int32_t g = 0; g < kRegisters; ++g) {
        x[g] = _mm256_loadu_pd(own + g * kLanes);
        node[g] = _mm256_loadu_pd(index + g * kLanes);
        p[g] = one;
    }
    for (std::int32_t m = 0; m < stride; ++m) {
        for (std::int32_t k = m; k <= r; k += stride) {
            const __m256d xk = _mm256_set1_pd(nodeCos[k]);
            const __m256d kk = _mm256_set1_pd(k);
            for (std::int32_t g = 0; g < kRegisters; ++g) {
                const __m256d factor = _mm256_mul_pd(_mm256_sub_pd(x[g], xk), two);
                // A lane's own node contributes exactly 1.
                const __m256d self = _mm256_cmp_pd(node[g], kk, _CMP_EQ_OQ);
                p[g] = _mm256_mul_pd(p[g], _mm256_blendv_pd(factor, one, self));
            }
        }
    }
    double all[kProductLanes];
    for (std::int32_t g = 0; g < kRegisters; ++g) {
        _mm256_storeu_pd(all + g * kLanes, p[g]);
    }
    for (std::int32_t c = 0; c < count; ++c) {
        products[c] = all[c];
    }
}

}  // namespace zarni::design
