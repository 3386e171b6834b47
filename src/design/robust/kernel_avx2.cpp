// Four points per instruction; each lane does the scalar arithmetic in the scalar order. A lane
// that meets a node exactly gets an infinite quotient and a result that is not a number: that
// point, and one with a zero denominator, goes to the scalar kernel. A point whose quotient is
// too rounded keeps its lane's sums and takes the first form as the scalar kernel would.
#include <immintrin.h>

#include "design/robust/first_form.h"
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
        __m256d valueSpread = zero;
        for (std::int32_t j = 0; j < in.nodes.count; ++j) {
            const __m256d c =
                _mm256_add_pd(_mm256_sub_pd(xEnd, _mm256_set1_pd(in.nodes.end[j])),
                              _mm256_sub_pd(xOffset, _mm256_set1_pd(in.nodes.offset[j])));
            const __m256d q = _mm256_div_pd(_mm256_set1_pd(in.nodes.baryWeight[j]), c);
            denominator = _mm256_add_pd(denominator, q);
            const __m256d term = _mm256_mul_pd(q, _mm256_set1_pd(in.nodes.value[j]));
            numerator = _mm256_add_pd(numerator, term);
            spread = _mm256_add_pd(spread, _mm256_andnot_pd(signBit, q));
            valueSpread = _mm256_add_pd(valueSpread, _mm256_andnot_pd(signBit, term));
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
        const __m256d apart = _mm256_or_pd(_mm256_cmp_pd(amplitude, amplitude, _CMP_UNORD_Q),
                                           _mm256_cmp_pd(denominator, zero, _CMP_EQ_OQ));
        const int scalarLanes = _mm256_movemask_pd(apart);
        const int firstFormLanes = _mm256_movemask_pd(cancelled);
        if ((scalarLanes | firstFormLanes) != 0) {
            double amplitudes[kLanes];
            double spreads[kLanes];
            double valueSpreads[kLanes];
            _mm256_storeu_pd(amplitudes, amplitude);
            _mm256_storeu_pd(spreads, spread);
            _mm256_storeu_pd(valueSpreads, valueSpread);
            for (std::int32_t lane = 0; lane < kLanes; ++lane) {
                const std::int32_t p = i + lane;
                if ((scalarLanes >> lane & 1) != 0) {
                    const std::int32_t stop = RobustKernelScalar(in, p, p + 1);
                    if (stop != p + 1) {
                        return stop;
                    }
                    continue;
                }
                double a = amplitudes[lane];
                if ((firstFormLanes >> lane & 1) != 0) {
                    // The first form where its error bound is the smaller by half.
                    const double first = RobustFirstForm(in.nodes, in.gridEnd[p], in.gridOffset[p]);
                    const double size =
                        _mm_cvtsd_f64(_mm_andnot_pd(_mm_set_sd(-0.0), _mm_set_sd(first)));
                    if (valueSpreads[lane] < 0.5 * spreads[lane] * size) {
                        a = first;
                    }
                }
                in.error[p] = in.desired == nullptr ? a : (in.desired[p] - a) * in.weight[p];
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
