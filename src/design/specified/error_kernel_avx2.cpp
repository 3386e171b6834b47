// Four grid points per instruction; each lane does the scalar arithmetic in the scalar order.
// Compiled for AVX2 alone and only called after ErrorPathSupported(kAvx2).
#include <immintrin.h>

#include "design/specified/error_kernel.h"
#include "design/specified/node_coincidence.h"

namespace zarni::design {

std::int32_t ErrorKernelAvx2(const ErrorInputs& in, std::int32_t begin, std::int32_t end) {
    constexpr std::int32_t kLanes = 4;
    const __m256d limit = _mm256_set1_pd(kNodeCoincidence);
    const __m256d magnitude = _mm256_castsi256_pd(_mm256_set1_epi64x(0x7FFFFFFFFFFFFFFF));
    const __m256d zero = _mm256_setzero_pd();
    std::int32_t i = begin;
    for (; end - i >= kLanes; i += kLanes) {
        const __m256d xc = _mm256_loadu_pd(in.gridCos + i);
        __m256d numerator = zero;
        __m256d denominator = zero;
        __m256d hit = zero;       // all ones in a lane once it met a node
        __m256d hitValue = zero;  // the value of the first node it met
        for (std::int32_t j = 0; j <= in.r; ++j) {
            const __m256d value = _mm256_set1_pd(in.nodeValue[j]);
            const __m256d c = _mm256_sub_pd(xc, _mm256_set1_pd(in.nodeCos[j]));
            const __m256d near = _mm256_cmp_pd(_mm256_and_pd(c, magnitude), limit, _CMP_LT_OQ);
            hitValue = _mm256_or_pd(hitValue, _mm256_and_pd(_mm256_andnot_pd(hit, near), value));
            hit = _mm256_or_pd(hit, near);
            const __m256d q = _mm256_div_pd(_mm256_set1_pd(in.baryWeight[j]), c);
            denominator = _mm256_add_pd(denominator, q);
            numerator = _mm256_add_pd(numerator, _mm256_mul_pd(q, value));
        }
        if (_mm256_movemask_pd(
                _mm256_andnot_pd(hit, _mm256_cmp_pd(denominator, zero, _CMP_EQ_OQ))) != 0) {
            return ErrorKernelScalar(in, i, end);  // it writes the points before the zero
        }
        const __m256d amplitude =
            _mm256_or_pd(_mm256_and_pd(hit, hitValue),
                         _mm256_andnot_pd(hit, _mm256_div_pd(numerator, denominator)));
        if (in.desired == nullptr) {
            _mm256_storeu_pd(in.error + i, amplitude);
            continue;
        }
        _mm256_storeu_pd(in.error + i,
                         _mm256_mul_pd(_mm256_sub_pd(_mm256_loadu_pd(in.desired + i), amplitude),
                                       _mm256_loadu_pd(in.weight + i)));
    }
    return ErrorKernelScalar(in, i, end);
}

}  // namespace zarni::design
