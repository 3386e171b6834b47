// Eight grid points per instruction; each lane does the scalar arithmetic in the scalar order.
// Compiled for AVX-512F alone and only called after ErrorPathSupported(kAvx512).
#include <immintrin.h>

#include "design/dialog_exchange/error_kernel.h"
#include "design/dialog_exchange/node_coincidence.h"

namespace zarni::design {

std::int32_t ErrorKernelAvx512(const ErrorInputs& in, std::int32_t begin, std::int32_t end) {
    constexpr std::int32_t kLanes = 8;
    const __m512d limit = _mm512_set1_pd(kNodeCoincidence);
    const __m512d zero = _mm512_setzero_pd();
    std::int32_t i = begin;
    for (; end - i >= kLanes; i += kLanes) {
        const __m512d xc = _mm512_loadu_pd(in.gridCos + i);
        __m512d numerator = zero;
        __m512d denominator = zero;
        __mmask8 hit = 0;         // lanes that met a node
        __m512d hitValue = zero;  // the value of the first node each met
        for (std::int32_t j = 0; j <= in.r; ++j) {
            const __m512d value = _mm512_set1_pd(in.nodeValue[j]);
            const __m512d c = _mm512_sub_pd(xc, _mm512_set1_pd(in.nodeCos[j]));
            const __mmask8 near = _mm512_cmp_pd_mask(_mm512_abs_pd(c), limit, _CMP_LT_OQ);
            hitValue = _mm512_mask_mov_pd(hitValue, static_cast<__mmask8>(near & ~hit), value);
            hit = static_cast<__mmask8>(hit | near);
            const __m512d q = _mm512_div_pd(_mm512_set1_pd(in.baryWeight[j]), c);
            denominator = _mm512_add_pd(denominator, q);
            numerator = _mm512_add_pd(numerator, _mm512_mul_pd(q, value));
        }
        if ((_mm512_cmp_pd_mask(denominator, zero, _CMP_EQ_OQ) & ~hit) != 0) {
            return ErrorKernelScalar(in, i, end);  // it writes the points before the zero
        }
        const __m512d amplitude =
            _mm512_mask_mov_pd(_mm512_div_pd(numerator, denominator), hit, hitValue);
        if (in.desired == nullptr) {
            _mm512_storeu_pd(in.error + i, amplitude);
            continue;
        }
        _mm512_storeu_pd(in.error + i,
                         _mm512_mul_pd(_mm512_sub_pd(_mm512_loadu_pd(in.desired + i), amplitude),
                                       _mm512_loadu_pd(in.weight + i)));
    }
    return ErrorKernelAvx2(in, i, end);
}

}  // namespace zarni::design
