// Two points per instruction; each lane does the scalar arithmetic in the scalar order. A lane
// that meets a node exactly gets an infinite quotient and a result that is not a number; the points
// of such an instruction, and those with a zero or too rounded quotient, go to the scalar kernel.
#include <emmintrin.h>

#include "design/robust/kernel.h"

namespace zarni::design {

std::int32_t RobustKernelSse2(const RobustErrorInputs& in, std::int32_t begin, std::int32_t end) {
    constexpr std::int32_t kLanes = 2;
    const __m128d zero = _mm_setzero_pd();
    const __m128d signBit = _mm_set1_pd(-0.0);
    const __m128d rounding = _mm_set1_pd(kQuotientRounding);
    const __m128d one = _mm_set1_pd(1.0);
    const __m128d deviation = _mm_andnot_pd(signBit, _mm_set1_pd(in.nodes.deviation));
    std::int32_t i = begin;
    for (; end - i >= kLanes; i += kLanes) {
        const __m128d xEnd = _mm_loadu_pd(in.gridEnd + i);
        const __m128d xOffset = _mm_loadu_pd(in.gridOffset + i);
        __m128d numerator = zero;
        __m128d denominator = zero;
        __m128d spread = zero;
        for (std::int32_t j = 0; j < in.nodes.count; ++j) {
            const __m128d c = _mm_add_pd(_mm_sub_pd(xEnd, _mm_set1_pd(in.nodes.end[j])),
                                         _mm_sub_pd(xOffset, _mm_set1_pd(in.nodes.offset[j])));
            const __m128d q = _mm_div_pd(_mm_set1_pd(in.nodes.baryWeight[j]), c);
            denominator = _mm_add_pd(denominator, q);
            numerator = _mm_add_pd(numerator, _mm_mul_pd(q, _mm_set1_pd(in.nodes.value[j])));
            spread = _mm_add_pd(spread, _mm_andnot_pd(signBit, q));
        }
        const __m128d amplitude = _mm_div_pd(numerator, denominator);
        // Not a number where a node was met (or a sum overflowed), zero or rounded beyond what
        // the deviation allows where the quotient form fails.
        const __m128d w = in.weight != nullptr ? _mm_loadu_pd(in.weight + i) : one;
        const __m128d rounded = _mm_mul_pd(
            _mm_mul_pd(_mm_mul_pd(spread, _mm_andnot_pd(signBit, amplitude)), w), rounding);
        const __m128d cancelled =
            _mm_cmpgt_pd(rounded, _mm_mul_pd(_mm_andnot_pd(signBit, denominator), deviation));
        const __m128d unusual =
            _mm_or_pd(_mm_or_pd(_mm_cmpunord_pd(amplitude, amplitude), cancelled),
                      _mm_cmpeq_pd(denominator, zero));
        if (_mm_movemask_pd(unusual) != 0) {
            const std::int32_t stop = RobustKernelScalar(in, i, i + kLanes);
            if (stop != i + kLanes) {
                return stop;
            }
            continue;
        }
        if (in.desired == nullptr) {
            _mm_storeu_pd(in.error + i, amplitude);
            continue;
        }
        _mm_storeu_pd(in.error + i, _mm_mul_pd(_mm_sub_pd(_mm_loadu_pd(in.desired + i), amplitude),
                                               _mm_loadu_pd(in.weight + i)));
    }
    return RobustKernelScalar(in, i, end);
}

}  // namespace zarni::design
