// Two points per instruction, two instructions side by side so that the divider always has an
// independent division waiting; each lane does the scalar arithmetic in the scalar order. A lane
// that meets a node exactly gets an infinite quotient and a result that is not a number, and one
// whose quotient is too rounded takes the first form: RobustFinishLane writes such a lane alone,
// the other lane of its instruction as it is.
#include <emmintrin.h>

#include "design/robust/kernel.h"

namespace zarni::design {

namespace {

// The sums of two points over the nodes.
struct Sums {
    __m128d numerator;
    __m128d denominator;
    __m128d spread;       // sum |w / c|
    __m128d valueSpread;  // sum |w v / c|
};

// One node's terms added to the sums of the two points at xEnd + xOffset.
inline void AddNode(Sums& s, __m128d xEnd, __m128d xOffset, __m128d nodeEnd, __m128d nodeOffset,
                    __m128d weight, __m128d value) {
    const __m128d signBit = _mm_set1_pd(-0.0);
    const __m128d c = _mm_add_pd(_mm_sub_pd(xEnd, nodeEnd), _mm_sub_pd(xOffset, nodeOffset));
    const __m128d q = _mm_div_pd(weight, c);
    s.denominator = _mm_add_pd(s.denominator, q);
    const __m128d term = _mm_mul_pd(q, value);
    s.numerator = _mm_add_pd(s.numerator, term);
    s.spread = _mm_add_pd(s.spread, _mm_andnot_pd(signBit, q));
    s.valueSpread = _mm_add_pd(s.valueSpread, _mm_andnot_pd(signBit, term));
}

// Writes points i and i + 1 from their sums; false where the scalar kernel would stop at the
// point *stop.
inline bool Finish(const RobustErrorInputs& in, std::int32_t i, const Sums& s, std::int32_t* stop) {
    const __m128d signBit = _mm_set1_pd(-0.0);
    const __m128d amplitude = _mm_div_pd(s.numerator, s.denominator);
    // Not a number where a node was met (or a sum overflowed), zero or rounded beyond what the
    // deviation allows where the quotient form fails.
    const __m128d w = in.weight != nullptr ? _mm_loadu_pd(in.weight + i) : _mm_set1_pd(1.0);
    const __m128d rounded =
        _mm_mul_pd(_mm_mul_pd(_mm_mul_pd(s.spread, _mm_andnot_pd(signBit, amplitude)), w),
                   _mm_set1_pd(kQuotientRounding));
    const __m128d deviation = _mm_andnot_pd(signBit, _mm_set1_pd(in.nodes.deviation));
    const __m128d cancelled =
        _mm_cmpgt_pd(rounded, _mm_mul_pd(_mm_andnot_pd(signBit, s.denominator), deviation));
    const __m128d apart = _mm_or_pd(_mm_cmpunord_pd(amplitude, amplitude),
                                    _mm_cmpeq_pd(s.denominator, _mm_setzero_pd()));
    const int apartLanes = _mm_movemask_pd(apart);
    const int unusualLanes = apartLanes | _mm_movemask_pd(cancelled);
    if (unusualLanes != 0) {
        double amplitudes[2];
        double spreads[2];
        double valueSpreads[2];
        _mm_storeu_pd(amplitudes, amplitude);
        _mm_storeu_pd(spreads, s.spread);
        _mm_storeu_pd(valueSpreads, s.valueSpread);
        for (std::int32_t lane = 0; lane < 2; ++lane) {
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
        _mm_storeu_pd(in.error + i, amplitude);
    } else {
        _mm_storeu_pd(in.error + i, _mm_mul_pd(_mm_sub_pd(_mm_loadu_pd(in.desired + i), amplitude),
                                               _mm_loadu_pd(in.weight + i)));
    }
    return true;
}

}  // namespace

std::int32_t RobustKernelSse2(const RobustErrorInputs& in, std::int32_t begin, std::int32_t end) {
    constexpr std::int32_t kLanes = 2;
    const RobustNodes& nodes = in.nodes;
    std::int32_t i = begin;
    std::int32_t stop = end;
    for (; end - i >= 2 * kLanes; i += 2 * kLanes) {
        const __m128d xEnd0 = _mm_loadu_pd(in.gridEnd + i);
        const __m128d xOffset0 = _mm_loadu_pd(in.gridOffset + i);
        const __m128d xEnd1 = _mm_loadu_pd(in.gridEnd + i + kLanes);
        const __m128d xOffset1 = _mm_loadu_pd(in.gridOffset + i + kLanes);
        const __m128d zero = _mm_setzero_pd();
        Sums s0{zero, zero, zero, zero};
        Sums s1{zero, zero, zero, zero};
        for (std::int32_t j = 0; j < nodes.count; ++j) {
            const __m128d nodeEnd = _mm_set1_pd(nodes.end[j]);
            const __m128d nodeOffset = _mm_set1_pd(nodes.offset[j]);
            const __m128d weight = _mm_set1_pd(nodes.baryWeight[j]);
            const __m128d value = _mm_set1_pd(nodes.value[j]);
            AddNode(s0, xEnd0, xOffset0, nodeEnd, nodeOffset, weight, value);
            AddNode(s1, xEnd1, xOffset1, nodeEnd, nodeOffset, weight, value);
        }
        if (!Finish(in, i, s0, &stop) || !Finish(in, i + kLanes, s1, &stop)) {
            return stop;
        }
    }
    if (end - i >= kLanes) {
        const __m128d xEnd = _mm_loadu_pd(in.gridEnd + i);
        const __m128d xOffset = _mm_loadu_pd(in.gridOffset + i);
        const __m128d zero = _mm_setzero_pd();
        Sums s{zero, zero, zero, zero};
        for (std::int32_t j = 0; j < nodes.count; ++j) {
            AddNode(s, xEnd, xOffset, _mm_set1_pd(nodes.end[j]), _mm_set1_pd(nodes.offset[j]),
                    _mm_set1_pd(nodes.baryWeight[j]), _mm_set1_pd(nodes.value[j]));
        }
        if (!Finish(in, i, s, &stop)) {
            return stop;
        }
        i += kLanes;
    }
    return RobustKernelScalar(in, i, end);
}

}  // namespace zarni::design
