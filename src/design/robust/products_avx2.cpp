// Four nodes per instruction, four instructions side by side: independent chains for the
// multiplier. Each lane multiplies its factors in the scalar order, as the two-lane kernel does.
#include <immintrin.h>

#include <cfloat>

#include "design/robust/products.h"

namespace zarni::design {

namespace {

constexpr std::int32_t kLanes = 4;
constexpr std::int32_t kVectors = 4;
constexpr std::int32_t kChains = kLanes * kVectors;
// The exponent field of a double and the one of the numbers in [0.5, 1).
constexpr int kExponentShift = 52;
constexpr std::uint64_t kExponentField = 0x7ff;
constexpr std::uint64_t kHalfExponent = 1022;

// Each lane of m brought to [0.5, 1) with its power of two added to e, as std::frexp does: the
// exponent field replaced where m is a normal number, std::frexp itself where it is not.
void Normalise(__m256d& m, __m256i& e) {
    const __m256d size = _mm256_andnot_pd(_mm256_set1_pd(-0.0), m);
    const __m256d normal = _mm256_and_pd(_mm256_cmp_pd(size, _mm256_set1_pd(DBL_MIN), _CMP_GE_OQ),
                                         _mm256_cmp_pd(size, _mm256_set1_pd(DBL_MAX), _CMP_LE_OQ));
    if (_mm256_movemask_pd(normal) != (1 << kLanes) - 1) {
        double lanes[kLanes];
        std::int64_t powers[kLanes];
        _mm256_storeu_pd(lanes, m);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(powers), e);
        RobustFrexpLanes(lanes, powers, kLanes);
        m = _mm256_loadu_pd(lanes);
        e = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(powers));
        return;
    }
    const __m256i field =
        _mm256_set1_epi64x(static_cast<std::int64_t>(kExponentField << kExponentShift));
    const __m256i bits = _mm256_castpd_si256(m);
    const __m256i exponent = _mm256_srli_epi64(_mm256_and_si256(bits, field), kExponentShift);
    e = _mm256_add_epi64(e, _mm256_sub_epi64(exponent, _mm256_set1_epi64x(kHalfExponent)));
    m = _mm256_castsi256_pd(_mm256_or_si256(
        _mm256_andnot_si256(field, bits),
        _mm256_set1_epi64x(static_cast<std::int64_t>(kHalfExponent << kExponentShift))));
}

// prod over k != j of (x_j - x_k) = mantissa[j] 2^exponent[j] for j = first ... first + count - 1.
void ProductsOf(const RobustProducts& p, std::int32_t first, std::int32_t count) {
    __m256d endJ[kVectors];
    __m256d offsetJ[kVectors];
    __m256d indexJ[kVectors];  // the node each lane leaves out, as a double
    __m256d m[kVectors];
    __m256i e[kVectors];
    for (std::int32_t v = 0; v < kVectors; ++v) {
        double ends[kLanes];
        double offsets[kLanes];
        double indices[kLanes];
        for (std::int32_t l = 0; l < kLanes; ++l) {
            const std::int32_t c = v * kLanes + l;
            const std::int32_t j = first + (c < count ? c : 0);
            ends[l] = p.end[j];
            offsets[l] = p.offset[j];
            indices[l] = first + c;
        }
        endJ[v] = _mm256_loadu_pd(ends);
        offsetJ[v] = _mm256_loadu_pd(offsets);
        indexJ[v] = _mm256_loadu_pd(indices);
        m[v] = _mm256_set1_pd(1.0);
        e[v] = _mm256_setzero_si256();
    }
    const __m256d one = _mm256_set1_pd(1.0);
    // The end of every node of the group, 0 when they differ.
    double groupEnd = p.end[first];
    for (std::int32_t c = 1; c < count; ++c) {
        groupEnd = p.end[first + c] == groupEnd ? groupEnd : 0.0;
    }
    for (std::int32_t k = 0; k < p.nodes; k += kRobustFactorsPerNormalisation) {
        const std::int32_t end = p.nodes - k < kRobustFactorsPerNormalisation
                                     ? p.nodes
                                     : k + kRobustFactorsPerNormalisation;
        const bool ownNodes = end > first && k < first + kChains;
        const bool oneSide = p.upperEnds >= 0 && (end <= p.upperEnds || k >= p.upperEnds);
        if (!ownNodes && oneSide && groupEnd != 0.0) {
            // (end_j - end_k) is the same exact 0 or +-2 for the whole block.
            const double sideEnd = end <= p.upperEnds ? 1.0 : -1.0;
            if (sideEnd == groupEnd) {
                for (std::int32_t i = k; i < end; ++i) {
                    const __m256d offsetK = _mm256_set1_pd(p.offset[i]);
                    for (std::int32_t v = 0; v < kVectors; ++v) {
                        m[v] = _mm256_mul_pd(m[v], _mm256_sub_pd(offsetJ[v], offsetK));
                    }
                }
            } else {
                const __m256d gap = _mm256_set1_pd(groupEnd - sideEnd);
                for (std::int32_t i = k; i < end; ++i) {
                    const __m256d offsetK = _mm256_set1_pd(p.offset[i]);
                    for (std::int32_t v = 0; v < kVectors; ++v) {
                        m[v] = _mm256_mul_pd(
                            m[v], _mm256_add_pd(gap, _mm256_sub_pd(offsetJ[v], offsetK)));
                    }
                }
            }
        } else if (!ownNodes) {
            for (std::int32_t i = k; i < end; ++i) {
                const __m256d endK = _mm256_set1_pd(p.end[i]);
                const __m256d offsetK = _mm256_set1_pd(p.offset[i]);
                for (std::int32_t v = 0; v < kVectors; ++v) {
                    m[v] = _mm256_mul_pd(m[v], _mm256_add_pd(_mm256_sub_pd(endJ[v], endK),
                                                             _mm256_sub_pd(offsetJ[v], offsetK)));
                }
            }
        } else {
            for (std::int32_t i = k; i < end; ++i) {
                const __m256d endK = _mm256_set1_pd(p.end[i]);
                const __m256d offsetK = _mm256_set1_pd(p.offset[i]);
                const __m256d index = _mm256_set1_pd(i);
                for (std::int32_t v = 0; v < kVectors; ++v) {
                    const __m256d factor = _mm256_add_pd(_mm256_sub_pd(endJ[v], endK),
                                                         _mm256_sub_pd(offsetJ[v], offsetK));
                    // A node's own factor is left out: 1 instead.
                    const __m256d own = _mm256_cmp_pd(indexJ[v], index, _CMP_EQ_OQ);
                    m[v] = _mm256_mul_pd(
                        m[v], _mm256_or_pd(_mm256_and_pd(own, one), _mm256_andnot_pd(own, factor)));
                }
            }
        }
        for (std::int32_t v = 0; v < kVectors; ++v) {
            Normalise(m[v], e[v]);
        }
    }
    for (std::int32_t v = 0; v < kVectors; ++v) {
        double mantissas[kLanes];
        std::int64_t exponents[kLanes];
        _mm256_storeu_pd(mantissas, m[v]);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(exponents), e[v]);
        for (std::int32_t l = 0; l < kLanes && v * kLanes + l < count; ++l) {
            p.mantissa[first + v * kLanes + l] = mantissas[l];
            p.exponent[first + v * kLanes + l] = static_cast<int>(exponents[l]);
        }
    }
}

}  // namespace

void RobustProductsAvx2(const RobustProducts& p, std::int32_t first, std::int32_t last) {
    for (std::int32_t j = first; j < last; j += kChains) {
        ProductsOf(p, j, last - j < kChains ? last - j : kChains);
    }
}

}  // namespace zarni::design
