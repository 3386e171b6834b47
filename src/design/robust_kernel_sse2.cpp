// Two points per instruction; each lane does the scalar arithmetic in the scalar order. A lane
// that meets a node exactly gets an infinite quotient and a result that is not a number; the points
// of such an instruction, and those with a zero denominator, go to the scalar kernel.
#include <emmintrin.h>

#include "design/robust_kernel.h"

namespace zarni::design {

std::int32_t RobustKernelSse2(const RobustErrorInputs& in, std::int32_t begin, std::int32_t end) {
    constexpr std::int32_t kLanes = 2;
    const __m128d zero = _mm_setzero_pd();
    std::int32_t i = begin;
    for (; end - i >= kLanes; i += kLanes) {
        const __m128d xEnd = _mm_loadu_pd(in.gridEnd + i);
        const __m128d xOffset = _mm_loadu_pd(in.gridOffset + i);
        __m128d numerator = zero;
        __m128d denominator = zero;
        for (std::int32_t j = 0; j < in.nodes; ++j) {
            const __m128d c = _mm_add_pd(_mm_sub_pd(xEnd, _mm_set1_pd(in.nodeEnd[j])),
                                         _mm_sub_pd(xOffset, _mm_set1_pd(in.nodeOffset[j])));
            const __m128d q = _mm_div_pd(_mm_set1_pd(in.baryWeight[j]), c);
            denominator = _mm_add_pd(denominator, q);
            numerator = _mm_add_pd(numerator, _mm_mul_pd(q, _mm_set1_pd(in.nodeValue[j])));
        }
        const __m128d amplitude = _mm_div_pd(numerator, denominator);
        // Not a number where a node was met (or a sum overflowed), zero where nothing cancels it.
        const __m128d unusual =
            _mm_or_pd(_mm_cmpunord_pd(amplitude, amplitude), _mm_cmpeq_pd(denominator, zero));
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
