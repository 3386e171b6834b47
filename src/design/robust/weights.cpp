#include "design/robust/weights.h"

#include <emmintrin.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>

namespace zarni::design {

namespace {

// Factors multiplied before the product is brought back to [0.5, 1): each is at most 2 and at
// least about 2^-53 for distinct cosines, so eight of them stay far inside the double range.
constexpr std::int32_t kFactorsPerNormalisation = 8;
// Weights below this power of two of the largest are 0; the scaled ones stay normal numbers.
constexpr int kLowestScaledExponent = -1000;
// Nodes whose products are formed side by side, two to a vector: independent chains for the
// multiplier.
constexpr std::int32_t kLanes = 2;
constexpr std::int32_t kVectors = 4;
constexpr std::int32_t kChains = kLanes * kVectors;
// Nodes per block, the share of one thread and the step between reads of the stop request.
constexpr std::int32_t kBlockNodes = 32;
// The exponent field of a double and the one of the numbers in [0.5, 1).
constexpr int kExponentShift = 52;
constexpr std::uint64_t kExponentField = 0x7ff;
constexpr std::uint64_t kHalfExponent = 1022;

struct Products {
    const double* end;
    const double* offset;
    double* mantissa;
    int* exponent;
    std::int32_t nodes;
    // Nodes 0 ... upperEnds - 1 have end 1, the others -1; -1 when the ends are not so ordered.
    std::int32_t upperEnds;
    const std::atomic<bool>* stop;
    std::atomic<bool> stopped{false};
};

// The count of leading nodes with end 1 when all the others have end -1, else -1.
std::int32_t UpperEnds(const double* end, std::int32_t nodes) {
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

// Each lane of m brought to [0.5, 1) with its power of two added to e, as std::frexp does: the
// exponent field replaced where m is a normal number, std::frexp itself where it is not.
void Normalise(__m128d& m, __m128i& e) {
    const __m128d size = _mm_andnot_pd(_mm_set1_pd(-0.0), m);
    const __m128d normal = _mm_and_pd(_mm_cmpge_pd(size, _mm_set1_pd(DBL_MIN)),
                                      _mm_cmple_pd(size, _mm_set1_pd(DBL_MAX)));
    if (_mm_movemask_pd(normal) != (1 << kLanes) - 1) {
        double lanes[kLanes];
        std::int64_t powers[kLanes];
        _mm_storeu_pd(lanes, m);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(powers), e);
        for (std::int32_t l = 0; l < kLanes; ++l) {
            int shift = 0;
            lanes[l] = std::frexp(lanes[l], &shift);
            powers[l] += shift;
        }
        m = _mm_loadu_pd(lanes);
        e = _mm_loadu_si128(reinterpret_cast<const __m128i*>(powers));
        return;
    }
    const __m128i field =
        _mm_set1_epi64x(static_cast<std::int64_t>(kExponentField << kExponentShift));
    const __m128i bits = _mm_castpd_si128(m);
    const __m128i exponent = _mm_srli_epi64(_mm_and_si128(bits, field), kExponentShift);
    e = _mm_add_epi64(e, _mm_sub_epi64(exponent, _mm_set1_epi64x(kHalfExponent)));
    m = _mm_castsi128_pd(
        _mm_or_si128(_mm_andnot_si128(field, bits),
                     _mm_set1_epi64x(static_cast<std::int64_t>(kHalfExponent << kExponentShift))));
}

// prod over k != j of (x_j - x_k) = mantissa[j] 2^exponent[j] for j = first ... first + count - 1.
void ProductsOf(const Products& p, std::int32_t first, std::int32_t count) {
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
    for (std::int32_t c = 1; c < count; ++c) {
        groupEnd = p.end[first + c] == groupEnd ? groupEnd : 0.0;
    }
    for (std::int32_t k = 0; k < p.nodes; k += kFactorsPerNormalisation) {
        const std::int32_t end = std::min(p.nodes, k + kFactorsPerNormalisation);
        const bool ownNodes = end > first && k < first + kChains;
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
                const __m128d gap = _mm_set1_pd(groupEnd - sideEnd);
                for (std::int32_t i = k; i < end; ++i) {
                    const __m128d offsetK = _mm_set1_pd(p.offset[i]);
                    for (std::int32_t v = 0; v < kVectors; ++v) {
                        m[v] = _mm_mul_pd(m[v], _mm_add_pd(gap, _mm_sub_pd(offsetJ[v], offsetK)));
                    }
                }
            }
        } else if (!ownNodes) {
            for (std::int32_t i = k; i < end; ++i) {
                const __m128d endK = _mm_set1_pd(p.end[i]);
                const __m128d offsetK = _mm_set1_pd(p.offset[i]);
                for (std::int32_t v = 0; v < kVectors; ++v) {
                    m[v] = _mm_mul_pd(m[v], _mm_add_pd(_mm_sub_pd(endJ[v], endK),
                                                       _mm_sub_pd(offsetJ[v], offsetK)));
                }
            }
        } else {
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

bool ProductsBlock(void* context, std::int32_t block) {
    auto& p = *static_cast<Products*>(context);
    if (p.stop != nullptr && p.stop->load(std::memory_order_relaxed)) {
        p.stopped.store(true, std::memory_order_relaxed);
        return false;
    }
    const std::int32_t end = std::min(p.nodes, (block + 1) * kBlockNodes);
    for (std::int32_t j = block * kBlockNodes; j < end; j += kChains) {
        ProductsOf(p, j, std::min(kChains, end - j));
    }
    return true;
}

}  // namespace

RobustNodes NodesOf(const RobustInterpolant& interpolant) {
    return {interpolant.nodeEnd.data(),
            interpolant.nodeOffset.data(),
            interpolant.baryWeight.data(),
            interpolant.nodeValue.data(),
            static_cast<std::int32_t>(interpolant.nodeEnd.size()),
            interpolant.weightExponent,
            interpolant.deviation};
}

bool SolveRobustInterpolation(const RobustGrid& grid, std::span<const std::int32_t> reference,
                              RobustInterpolant& out, const std::atomic<bool>* stop,
                              DesignThreads* threads) {
    const auto nodes = static_cast<std::int32_t>(reference.size());
    out.nodeEnd.resize(reference.size());
    out.nodeOffset.resize(reference.size());
    out.baryWeight.resize(reference.size());
    out.nodeValue.resize(reference.size());
    for (std::int32_t j = 0; j < nodes; ++j) {
        out.nodeEnd[j] = grid.end[reference[j]];
        out.nodeOffset[j] = grid.offset[reference[j]];
    }
    // The mantissas go to baryWeight, replaced by the weights below.
    std::vector<int> exponent(reference.size());
    Products p{out.nodeEnd.data(),
               out.nodeOffset.data(),
               out.baryWeight.data(),
               exponent.data(),
               nodes,
               UpperEnds(out.nodeEnd.data(), nodes),
               stop};
    RunBlocks(threads, (nodes - 1) / kBlockNodes + 1, ProductsBlock, &p);
    if (p.stopped.load()) {
        return false;
    }
    // w_j = (1 / m_j) 2^-e_j; divided by 2^top, the largest of the 2^-e_j.
    const int top = -*std::min_element(exponent.begin(), exponent.end());
    out.weightExponent = top;
    for (std::int32_t j = 0; j < nodes; ++j) {
        const int scaled = -exponent[j] - top;
        out.baryWeight[j] =
            scaled < kLowestScaledExponent ? 0.0 : std::ldexp(1.0 / out.baryWeight[j], scaled);
    }
    const double* desired = grid.desired.data();
    const double* weight = grid.weight.data();
    double numerator = 0.0;
    double denominator = 0.0;
    double sign = 1.0;
    for (std::int32_t j = 0; j < nodes; ++j) {
        numerator = numerator + out.baryWeight[j] * desired[reference[j]];
        denominator = denominator + sign * out.baryWeight[j] / weight[reference[j]];
        sign = -sign;
    }
    out.deviation = numerator / denominator;
    sign = 1.0;
    for (std::int32_t j = 0; j < nodes; ++j) {
        out.nodeValue[j] = desired[reference[j]] - sign * out.deviation / weight[reference[j]];
        sign = -sign;
    }
    return true;
}

}  // namespace zarni::design
