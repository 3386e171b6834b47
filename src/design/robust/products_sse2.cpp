// Two nodes per instruction, four instructions side by side: independent chains for the
// multiplier. Each lane multiplies its factors in the scalar order.
#include <emmintrin.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "design/numerics/error_path.h"
#include "design/robust/products.h"

namespace zarni::design {

namespace {

// A group is eight nodes, four vectors of two, and every factor x_k is applied to all eight before
// the next one. Groups start at the caller's first and need not line up with the blocks of
// factors.
constexpr std::int32_t kLanes = 2;
constexpr std::int32_t kVectors = 4;
constexpr std::int32_t kChains = kLanes * kVectors;
// The exponent field of a double and the one of the numbers in [0.5, 1).
constexpr int kExponentShift = 52;
constexpr std::uint64_t kExponentField = 0x7ff;
constexpr std::uint64_t kHalfExponent = 1022;

// Each lane of m brought to [0.5, 1) with its power of two added to e, as std::frexp does: the
// exponent field replaced where m is a normal number, std::frexp itself where it is not.
void Normalise(__m128d& m, __m128i& e) {
    // Clearing the sign bit gives |m|. The comparisons are false for a NaN, so zero, subnormals,
    // infinity and NaN all fail the test.
    const __m128d size = _mm_andnot_pd(_mm_set1_pd(-0.0), m);
    const __m128d normal = _mm_and_pd(_mm_cmpge_pd(size, _mm_set1_pd(DBL_MIN)),
                                      _mm_cmple_pd(size, _mm_set1_pd(DBL_MAX)));
    // One lane outside the normal range sends both through std::frexp; the normal lane gets the
    // same bits either way.
    if (_mm_movemask_pd(normal) != (1 << kLanes) - 1) {
        double lanes[kLanes];
        std::int64_t powers[kLanes];
        _mm_storeu_pd(lanes, m);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(powers), e);
        RobustFrexpLanes(lanes, powers, kLanes);
        m = _mm_loadu_pd(lanes);
        e = _mm_loadu_si128(reinterpret_cast<const __m128i*>(powers));
        return;
    }
    const __m128i field =
        _mm_set1_epi64x(static_cast<std::int64_t>(kExponentField << kExponentShift));
    const __m128i bits = _mm_castpd_si128(m);
    const __m128i exponent = _mm_srli_epi64(_mm_and_si128(bits, field), kExponentShift);
    // The sign and fraction bits stay, so this is exact: -6.0 has exponent field 1025, e grows by
    // 1025 - 1022 = 3 and m becomes -0.75.
    e = _mm_add_epi64(e, _mm_sub_epi64(exponent, _mm_set1_epi64x(kHalfExponent)));
    m = _mm_castsi128_pd(
        _mm_or_si128(_mm_andnot_si128(field, bits),
                     _mm_set1_epi64x(static_cast<std::int64_t>(kHalfExponent << kExponentShift))));
}

// prod over k != j of (x_j - x_k) = mantissa[j] 2^exponent[j] for j = first ... first + count - 1.
void ProductsOf(const RobustProducts& p, std::int32_t first, std::int32_t count) {
    __m128d endJ[kVectors];
    __m128d offsetJ[kVectors];
    __m128d indexJ[kVectors];  // the node each lane leaves out, as a double
    __m128d m[kVectors];
    __m128i e[kVectors];
    for (std::int32_t v = 0; v < kVectors; ++v) {
        double ends[kLanes];
        double offsets[kLanes];
        double indices[kLanes];
        for (std::int32_t l = 0; l < kLanes; ++l) {
            const std::int32_t c = v * kLanes + l;
            // Lanes beyond count reload node first, which keeps the reads in range. Their index is
            // not first, so their product becomes zero when k reaches it; the store at the end
            // drops them.
            const std::int32_t j = first + (c < count ? c : 0);
            ends[l] = p.end[j];
            offsets[l] = p.offset[j];
            indices[l] = first + c;
        }
        endJ[v] = _mm_loadu_pd(ends);
        offsetJ[v] = _mm_loadu_pd(offsets);
        indexJ[v] = _mm_loadu_pd(indices);
        m[v] = _mm_set1_pd(1.0);
        e[v] = _mm_setzero_si128();
    }
    const __m128d one = _mm_set1_pd(1.0);
    // The end of every node of the group, 0 when they differ.
    double groupEnd = p.end[first];
    // Ends 1, 1, -1 give 1, 1, 0, and the 0 turns off the one-sided shortcut below for the group.
    for (std::int32_t c = 1; c < count; ++c) {
        groupEnd = p.end[first + c] == groupEnd ? groupEnd : 0.0;
    }
    // Blocks are counted from node 0 whatever first is, so a node's product is normalised after
    // the same factors however the caller splits the range.
    for (std::int32_t k = 0; k < p.nodes; k += kRobustFactorsPerNormalisation) {
        const std::int32_t end = std::min(p.nodes, k + kRobustFactorsPerNormalisation);
        // Tested against the full group width, not count. With first = 4, both blocks 0 to 7 and 8
        // to 15 overlap nodes 4 to 11 and need the index comparison.
        const bool ownNodes = end > first && k < first + kChains;
        // With upperEnds = 10, block 8 to 15 holds both ends and takes a general branch, while
        // blocks 0 to 7 and 16 to 23 each lie on one side.
        const bool oneSide = p.upperEnds >= 0 && (end <= p.upperEnds || k >= p.upperEnds);
        if (!ownNodes && oneSide && groupEnd != 0.0) {
            // (end_j - end_k) is the same exact 0 or +-2 for the whole block.
            const double sideEnd = end <= p.upperEnds ? 1.0 : -1.0;
            if (sideEnd == groupEnd) {
                for (std::int32_t i = k; i < end; ++i) {
                    const __m128d offsetK = _mm_set1_pd(p.offset[i]);
                    for (std::int32_t v = 0; v < kVectors; ++v) {
                        m[v] = _mm_mul_pd(m[v], _mm_sub_pd(offsetJ[v], offsetK));
                    }
                }
            } else {
                // The gap is 2 or -2, added after the offsets are subtracted as in the general
                // form, so the rounding is the same.
                const __m128d gap = _mm_set1_pd(groupEnd - sideEnd);
                for (std::int32_t i = k; i < end; ++i) {
                    const __m128d offsetK = _mm_set1_pd(p.offset[i]);
                    for (std::int32_t v = 0; v < kVectors; ++v) {
                        m[v] = _mm_mul_pd(m[v], _mm_add_pd(gap, _mm_sub_pd(offsetJ[v], offsetK)));
                    }
                }
            }
        } else if (!ownNodes) {
            // Ends and offsets are subtracted separately: at end 1, offsets 1e-20 and 3e-20 still
            // differ by 2e-20, where the rounded sums would both be 1.
            for (std::int32_t i = k; i < end; ++i) {
                const __m128d endK = _mm_set1_pd(p.end[i]);
                const __m128d offsetK = _mm_set1_pd(p.offset[i]);
                for (std::int32_t v = 0; v < kVectors; ++v) {
                    m[v] = _mm_mul_pd(m[v], _mm_add_pd(_mm_sub_pd(endJ[v], endK),
                                                       _mm_sub_pd(offsetJ[v], offsetK)));
                }
            }
        } else {
            // A node's difference from itself is 0 and would wipe out its product, so the factors
            // here are masked by index.
            for (std::int32_t i = k; i < end; ++i) {
                const __m128d endK = _mm_set1_pd(p.end[i]);
                const __m128d offsetK = _mm_set1_pd(p.offset[i]);
                const __m128d index = _mm_set1_pd(i);
                for (std::int32_t v = 0; v < kVectors; ++v) {
                    const __m128d factor =
                        _mm_add_pd(_mm_sub_pd(endJ[v], endK), _mm_sub_pd(offsetJ[v], offsetK));
                    // A node's own factor is left out: 1 instead.
                    const __m128d own = _mm_cmpeq_pd(indexJ[v], index);
                    m[v] = _mm_mul_pd(m[v],
                                      _mm_or_pd(_mm_and_pd(own, one), _mm_andnot_pd(own, factor)));
                }
            }
        }
        // This also runs after a short last block, so the stored mantissas are normalised. With a
        // single node the empty product 1 becomes 0.5 with exponent 1.
        for (std::int32_t v = 0; v < kVectors; ++v) {
            Normalise(m[v], e[v]);
        }
    }
    for (std::int32_t v = 0; v < kVectors; ++v) {
        double mantissas[kLanes];
        std::int64_t exponents[kLanes];
        _mm_storeu_pd(mantissas, m[v]);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(exponents), e[v]);
        for (std::int32_t l = 0; l < kLanes && v * kLanes + l < count; ++l) {
            p.mantissa[first + v * kLanes + l] = mantissas[l];
            p.exponent[first + v * kLanes + l] = static_cast<int>(exponents[l]);
        }
    }
}

}  // namespace

// For nodes 0 to 18 the groups are 0 to 7, 8 to 15 and 16 to 18, the last with count 3. Factors
// come from all p.nodes nodes, but only results first to last - 1 are written; an empty range
// writes nothing.
void RobustProductsSse2(const RobustProducts& p, std::int32_t first, std::int32_t last) {
    for (std::int32_t j = first; j < last; j += kChains) {
        ProductsOf(p, j, std::min(kChains, last - j));
    }
}

// Called by Normalise in both the two-lane and the four-lane kernel. A zero stays zero and adds
// nothing to e.
void RobustFrexpLanes(double* m, std::int64_t* e, std::int32_t lanes) {
    for (std::int32_t l = 0; l < lanes; ++l) {
        int shift = 0;
        m[l] = std::frexp(m[l], &shift);
        e[l] += shift;
    }
}

// Ends 1, 1, -1 give 2, all -1 gives 0 and all 1 gives nodes; 1, -1, 1 gives -1 because a 1
// follows a -1. The comparisons are exact, so any other end also gives -1.
std::int32_t RobustUpperEnds(const double* end, std::int32_t nodes) {
    std::int32_t upper = 0;
    while (upper < nodes && end[upper] == 1.0) {
        ++upper;
    }
    for (std::int32_t k = upper; k < nodes; ++k) {
        if (end[k] != -1.0) {
            return -1;
        }
    }
    return upper;
}

RobustProductsKernel SelectedRobustProducts() {
    switch (SelectedErrorPath()) {
        case ErrorPath::kAvx512:
        case ErrorPath::kAvx2:
            return RobustProductsAvx2;
        case ErrorPath::kScalar:
        case ErrorPath::kSse2:
            break;
    }
    return RobustProductsSse2;
}

}  // namespace zarni::design
