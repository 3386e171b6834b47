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

// Nodes from ... to - 1 added to the sums of the eight points whose offsets are xOffset0 and
// xOffset1, where every one of these points and nodes has the same end (kSameEnd) or the ends of
// points and nodes differ by the exact `gap` (+-2): c is then the offsets' difference, with the
// gap added, as AbscissaDifference forms it.
template <bool kSameEnd>
__attribute__((always_inline)) inline void AddNodesOfOneEnd(Sums& s0, Sums& s1, __m256d xOffset0,
                                                            __m256d xOffset1,
                                                            const RobustNodes& nodes,
                                                            std::int32_t from, std::int32_t to,
                                                            __m256d gap) {
    const __m256d signBit = _mm256_set1_pd(-0.0);
    for (std::int32_t j = from; j < to; ++j) {
        const __m256d nodeOffset = _mm256_set1_pd(nodes.offset[j]);
        const __m256d weight = _mm256_set1_pd(nodes.baryWeight[j]);
        const __m256d value = _mm256_set1_pd(nodes.value[j]);
        __m256d c0 = _mm256_sub_pd(xOffset0, nodeOffset);
        __m256d c1 = _mm256_sub_pd(xOffset1, nodeOffset);
        if (!kSameEnd) {
            c0 = _mm256_add_pd(gap, c0);
            c1 = _mm256_add_pd(gap, c1);
        }
        const __m256d q0 = _mm256_div_pd(weight, c0);
        const __m256d q1 = _mm256_div_pd(weight, c1);
        s0.denominator = _mm256_add_pd(s0.denominator, q0);
        s1.denominator = _mm256_add_pd(s1.denominator, q1);
        const __m256d term0 = _mm256_mul_pd(q0, value);
        const __m256d term1 = _mm256_mul_pd(q1, value);
        s0.numerator = _mm256_add_pd(s0.numerator, term0);
        s1.numerator = _mm256_add_pd(s1.numerator, term1);
        s0.spread = _mm256_add_pd(s0.spread, _mm256_andnot_pd(signBit, q0));
        s1.spread = _mm256_add_pd(s1.spread, _mm256_andnot_pd(signBit, q1));
        s0.valueSpread = _mm256_add_pd(s0.valueSpread, _mm256_andnot_pd(signBit, term0));
        s1.valueSpread = _mm256_add_pd(s1.valueSpread, _mm256_andnot_pd(signBit, term1));
    }
}

// The count of leading nodes with end 1 when all the others have end -1, else -1.
std::int32_t UpperEnds(const RobustNodes& nodes) {
    std::int32_t upper = 0;
    while (upper < nodes.count && nodes.end[upper] == 1.0) {
        ++upper;
    }
    for (std::int32_t j = upper; j < nodes.count; ++j) {
        if (nodes.end[j] != -1.0) {
            return -1;
        }
    }
    return upper;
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
    const std::int32_t upperEnds = UpperEnds(nodes);
    for (; end - i >= 2 * kLanes; i += 2 * kLanes) {
        const __m256d xEnd0 = _mm256_loadu_pd(in.gridEnd + i);
        const __m256d xOffset0 = _mm256_loadu_pd(in.gridOffset + i);
        const __m256d xEnd1 = _mm256_loadu_pd(in.gridEnd + i + kLanes);
        const __m256d xOffset1 = _mm256_loadu_pd(in.gridOffset + i + kLanes);
        const __m256d zero = _mm256_setzero_pd();
        Sums s0{zero, zero, zero, zero};
        Sums s1{zero, zero, zero, zero};
        // Where the eight points share their end, (x end - node end) is 0 for the nodes of that
        // end and the same +-2 for the others: the exact difference is not formed anew.
        const double pointEnd = in.gridEnd[i];
        const __m256d ends = _mm256_set1_pd(pointEnd);
        const bool oneEnd =
            upperEnds >= 0 && (pointEnd == 1.0 || pointEnd == -1.0) &&
            _mm256_movemask_pd(_mm256_and_pd(_mm256_cmp_pd(xEnd0, ends, _CMP_EQ_OQ),
                                             _mm256_cmp_pd(xEnd1, ends, _CMP_EQ_OQ))) == 0xf;
        if (oneEnd) {
            const __m256d gap = _mm256_set1_pd(2.0 * pointEnd);
            if (pointEnd == 1.0) {
                AddNodesOfOneEnd<true>(s0, s1, xOffset0, xOffset1, nodes, 0, upperEnds, gap);
                AddNodesOfOneEnd<false>(s0, s1, xOffset0, xOffset1, nodes, upperEnds, nodes.count,
                                        gap);
            } else {
                AddNodesOfOneEnd<false>(s0, s1, xOffset0, xOffset1, nodes, 0, upperEnds, gap);
                AddNodesOfOneEnd<true>(s0, s1, xOffset0, xOffset1, nodes, upperEnds, nodes.count,
                                       gap);
            }
        }
        for (std::int32_t j = 0; !oneEnd && j < nodes.count; ++j) {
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
