// Four points per instruction, two instructions side by side so that the divider always has an
// independent division waiting; each lane does the scalar arithmetic in the scalar order. A lane
// that meets a node exactly gets an infinite quotient and a result that is not a number, and one
// whose quotient is too rounded takes the first form: RobustFinishLane writes such a lane alone,
// the other lanes of its instruction as they are.
#include <immintrin.h>

#include "design/robust/kernel.h"

namespace zarni::design {

namespace {

// The sums of four points over the nodes.
struct Sums {
    __m256d numerator;
    __m256d denominator;
    __m256d spread;       // sum |w / c|
    __m256d valueSpread;  // sum |w v / c|
};

// One node's terms added to the sums of the four points at xEnd + xOffset.
__attribute__((always_inline)) inline void AddNode(Sums& s, __m256d xEnd, __m256d xOffset,
                                                   __m256d nodeEnd, __m256d nodeOffset,
                                                   __m256d weight, __m256d value) {
    const __m256d signBit = _mm256_set1_pd(-0.0);
    const __m256d c =
        _mm256_add_pd(_mm256_sub_pd(xEnd, nodeEnd), _mm256_sub_pd(xOffset, nodeOffset));
    const __m256d q = _mm256_div_pd(weight, c);
    s.denominator = _mm256_add_pd(s.denominator, q);
    const __m256d term = _mm256_mul_pd(q, value);
    s.numerator = _mm256_add_pd(s.numerator, term);
    s.spread = _mm256_add_pd(s.spread, _mm256_andnot_pd(signBit, q));
    s.valueSpread = _mm256_add_pd(s.valueSpread, _mm256_andnot_pd(signBit, term));
}

// Writes points i ... i + 3 from their sums; false where the scalar kernel would stop at the
// point *stop.
__attribute__((always_inline)) inline bool Finish(const RobustErrorInputs& in, std::int32_t i,
                                                  const Sums& s, std::int32_t* stop) {
    const __m256d zero = _mm256_setzero_pd();
    const __m256d signBit = _mm256_set1_pd(-0.0);
    const __m256d amplitude = _mm256_div_pd(s.numerator, s.denominator);
    // Not a number where a node was met (or a sum overflowed), zero or rounded beyond what the
    // deviation allows where the quotient form fails.
    const __m256d w = in.weight != nullptr ? _mm256_loadu_pd(in.weight + i) : _mm256_set1_pd(1.0);
    const __m256d rounded = _mm256_mul_pd(
        _mm256_mul_pd(_mm256_mul_pd(s.spread, _mm256_andnot_pd(signBit, amplitude)), w),
        _mm256_set1_pd(kQuotientRounding));
    const __m256d deviation = _mm256_andnot_pd(signBit, _mm256_set1_pd(in.nodes.deviation));
    const __m256d cancelled = _mm256_cmp_pd(
        rounded, _mm256_mul_pd(_mm256_andnot_pd(signBit, s.denominator), deviation), _CMP_GT_OQ);
    const __m256d apart = _mm256_or_pd(_mm256_cmp_pd(amplitude, amplitude, _CMP_UNORD_Q),
                                       _mm256_cmp_pd(s.denominator, zero, _CMP_EQ_OQ));
    const int apartLanes = _mm256_movemask_pd(apart);
    const int unusualLanes = apartLanes | _mm256_movemask_pd(cancelled);
    if (unusualLanes != 0) {
        double amplitudes[4];
        double spreads[4];
        double valueSpreads[4];
        _mm256_storeu_pd(amplitudes, amplitude);
        _mm256_storeu_pd(spreads, s.spread);
        _mm256_storeu_pd(valueSpreads, s.valueSpread);
        for (std::int32_t lane = 0; lane < 4; ++lane) {
            const std::int32_t p = i + lane;
            if ((unusualLanes >> lane & 1) == 0) {
                in.error[p] = in.desired == nullptr
                                  ? amplitudes[lane]
                                  : (in.desired[p] - amplitudes[lane]) * in.weight[p];
            } else if (!RobustFinishLane(in, p, (apartLanes >> lane & 1) != 0, amplitudes[lane],
                                         spreads[lane], valueSpreads[lane])) {
                *stop = p;
                return false;
            }
        }
        return true;
    }
    if (in.desired == nullptr) {
        _mm256_storeu_pd(in.error + i, amplitude);
    } else {
        _mm256_storeu_pd(in.error + i,
                         _mm256_mul_pd(_mm256_sub_pd(_mm256_loadu_pd(in.desired + i), amplitude),
                                       _mm256_loadu_pd(in.weight + i)));
    }
    return true;
}

}  // namespace

std::int32_t RobustKernelAvx2(const RobustErrorInputs& in, std::int32_t begin, std::int32_t end) {
    constexpr std::int32_t kLanes = 4;
    const RobustNodes& nodes = in.nodes;
    std::int32_t i = begin;
    std::int32_t stop = end;
    for (; end - i >= 2 * kLanes; i += 2 * kLanes) {
        const __m256d xEnd0 = _mm256_loadu_pd(in.gridEnd + i);
        const __m256d xOffset0 = _mm256_loadu_pd(in.gridOffset + i);
        const __m256d xEnd1 = _mm256_loadu_pd(in.gridEnd + i + kLanes);
        const __m256d xOffset1 = _mm256_loadu_pd(in.gridOffset + i + kLanes);
        const __m256d zero = _mm256_setzero_pd();
        Sums s0{zero, zero, zero, zero};
        Sums s1{zero, zero, zero, zero};
        for (std::int32_t j = 0; j < nodes.count; ++j) {
            const __m256d nodeEnd = _mm256_set1_pd(nodes.end[j]);
            const __m256d nodeOffset = _mm256_set1_pd(nodes.offset[j]);
            const __m256d weight = _mm256_set1_pd(nodes.baryWeight[j]);
            const __m256d value = _mm256_set1_pd(nodes.value[j]);
            AddNode(s0, xEnd0, xOffset0, nodeEnd, nodeOffset, weight, value);
            AddNode(s1, xEnd1, xOffset1, nodeEnd, nodeOffset, weight, value);
        }
        if (!Finish(in, i, s0, &stop) || !Finish(in, i + kLanes, s1, &stop)) {
            return stop;
        }
    }
    if (end - i >= kLanes) {
        const __m256d xEnd = _mm256_loadu_pd(in.gridEnd + i);
        const __m256d xOffset = _mm256_loadu_pd(in.gridOffset + i);
        const __m256d zero = _mm256_setzero_pd();
        Sums s{zero, zero, zero, zero};
        for (std::int32_t j = 0; j < nodes.count; ++j) {
            AddNode(s, xEnd, xOffset, _mm256_set1_pd(nodes.end[j]), _mm256_set1_pd(nodes.offset[j]),
                    _mm256_set1_pd(nodes.baryWeight[j]), _mm256_set1_pd(nodes.value[j]));
        }
        if (!Finish(in, i, s, &stop)) {
            return stop;
        }
        i += kLanes;
    }
    return RobustKernelScalar(in, i, end);
}

}  // namespace zarni::design
