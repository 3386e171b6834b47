// Two grid points per instruction; each lane does the scalar arithmetic in the scalar order.
#include <emmintrin.h>

#include "design/dialog_exchange/error_kernel.h"
#include "design/dialog_exchange/node_coincidence.h"

namespace zarni::design {

std::int32_t ErrorKernelSse2(const ErrorInputs& in, std::int32_t begin, std::int32_t end) {
    constexpr std::int32_t kLanes = 2;
    const __m128d limit = _mm_set1_pd(kNodeCoincidence);
    const __m128d magnitude = _mm_castsi128_pd(_mm_set1_epi64x(0x7FFFFFFFFFFFFFFF));
    const __m128d zero = _mm_setzero_pd();
    std::int32_t i = begin;
    for (; end - i >= kLanes; i += kLanes) {
        const __m128d xc = _mm_loadu_pd(in.gridCos + i);
        __m128d numerator = zero;
        __m128d denominator = zero;
        __m128d hit = zero;       // all ones in a lane once it met a node
        __m128d hitValue = zero;  // the value of the first node it met
        for (std::int32_t j = 0; j <= in.r; ++j) {
            const __m128d value = _mm_set1_pd(in.nodeValue[j]);
            const __m128d c = _mm_sub_pd(xc, _mm_set1_pd(in.nodeCos[j]));
            const __m128d near = _mm_cmplt_pd(_mm_and_pd(c, magnitude), limit);
            hitValue = _mm_or_pd(hitValue, _mm_and_pd(_mm_andnot_pd(hit, near), value));
            hit = _mm_or_pd(hit, near);
            const __m128d q = _mm_div_pd(_mm_set1_pd(in.baryWeight[j]), c);
            denominator = _mm_add_pd(denominator, q);
            numerator = _mm_add_pd(numerator, _mm_mul_pd(q, value));
        }
        if (_mm_movemask_pd(_mm_andnot_pd(hit, _mm_cmpeq_pd(denominator, zero))) != 0) {
            return ErrorKernelScalar(in, i, end);  // it writes the points before the zero
        }
        const __m128d amplitude = _mm_or_pd(_mm_and_pd(hit, hitValue),
                                            _mm_andnot_pd(hit, _mm_div_pd(numerator, denominator)));
        if (in.desired == nullptr) {
            _mm_storeu_pd(in.error + i, amplitude);
            continue;
        }
        _mm_storeu_pd(in.error + i, _mm_mul_pd(_mm_sub_pd(_mm_loadu_pd(in.desired + i), amplitude),
                                               _mm_loadu_pd(in.weight + i)));
    }
    return ErrorKernelScalar(in, i, end);
}

}  // namespace zarni::design
