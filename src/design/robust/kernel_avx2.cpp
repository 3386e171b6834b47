// Four points per instruction; each lane does the scalar arithmetic in the scalar order. A lane
// that meets a node exactly gets an infinite quotient and a result that is not a number; the points
// of such an instruction, and those with a zero or too rounded quotient, go to the scalar kernel.
#include <immintrin.h>

#include "design/robust/kernel.h"

namespace zarni::design {

std::int32_t RobustKernelAvx2(const RobustErrorInputs& in, std::int32_t begin, std::int32_t end) {
    constexpr std::int32_t kLanes = 4;
    const __m256d zero = _mm256_setzero_pd();
    const __m256d signBit = _mm256_set1_pd(-0.0);
    const __m256d rounding = _mm256_set1_pd(kQuotientRounding);
    const __m256d one = _mm256_set1_pd(1.0);
    const __m256d deviation = _mm256_andnot_pd(signBit, _mm256_set1_pd(in.nodes.deviation));
    std::int32_t i = begin;
    for (; end - i >= kLanes; i += kLanes) {
        const __m256d xEnd = _mm256_loadu_pd(in.gridEnd + i);
        const __m256d xOffset = _mm256_loadu_pd(in.gridOffset + i);
        __m256d numerator = zero;
        __m256d denominator = zero;
        __m256d spread = zero;
        for (std::int32_t j = 0; j < in.nodes.count; ++j) {
            const __m256d c =
                _mm256_add_pd(_mm256_sub_pd(xEnd, _mm256_set1_pd(in.nodes.end[j])),
                              _mm256_sub_pd(xOffset, _mm256_set1_pd(in.nodes.offset[j])));
            const __m256d q = _mm256_div_pd(_mm256_set1_pd(in.nodes.baryWeight[j]), c);
            denominator = _mm256_add_pd(denominator, q);
            numerator =
                _mm256_add_pd(numerator, _mm256_mul_pd(q, _mm256_set1_pd(in.nodes.value[j])));
            spread = _mm256_add_pd(spread, _mm256_andnot_pd(signBit, q));
        }
        const __m256d amplitude = _mm256_div_pd(numerator, denominator);
        // Not a number where a node was met (or a sum overflowed), zero or rounded beyond what
        // the deviation allows where the quotient form fails.
        const __m256d w = in.weight != nullptr ? _mm256_loadu_pd(in.weight + i) : one;
        const __m256d rounded = _mm256_mul_pd(
            _mm256_mul_pd(_mm256_mul_pd(spread, _mm256_andnot_pd(signBit, amplitude)), w),
            rounding);
        const __m256d cancelled = _mm256_cmp_pd(
            rounded, _mm256_mul_pd(_mm256_andnot_pd(signBit, denominator), deviation), _CMP_GT_OQ);
        const __m256d unusual =
            _mm256_or_pd(_mm256_or_pd(_mm256_cmp_pd(amplitude, amplitude, _CMP_UNORD_Q), cancelled),
                         _mm256_cmp_pd(denominator, zero, _CMP_EQ_OQ));
        if (_mm256_movemask_pd(unusual) != 0) {
            const std::int32_t stop = RobustKernelScalar(in, i, i + kLanes);
            if (stop != i + kLanes) {
                return stop;
            }
            continue;
        }
        if (in.desired == nullptr) {
            _mm256_storeu_pd(in.error + i, amplitude);
            continue;
        }
        _mm256_storeu_pd(in.error + i,
                         _mm256_mul_pd(_mm256_sub_pd(_mm256_loadu_pd(in.desired + i), amplitude),
                                       _mm256_loadu_pd(in.weight + i)));
    }
    return RobustKernelScalar(in, i, end);
}

}  // namespace zarni::design
