#include "design/robust/weights.h"

#include <algorithm>
#include <cmath>

namespace zarni::design {

namespace {

// Factors multiplied before the product is brought back to [0.5, 1): each is at most 2 and at
// least about 2^-53 for distinct cosines, so eight of them stay far inside the double range.
constexpr std::int32_t kFactorsPerNormalisation = 8;
// Weights below this power of two of the largest are 0; the scaled ones stay normal numbers.
constexpr int kLowestScaledExponent = -1000;
// Nodes whose products are formed side by side: independent chains for the multiplier.
constexpr std::int32_t kChains = 4;
// Nodes per block, the share of one thread and the step between reads of the stop request.
constexpr std::int32_t kBlockNodes = 128;

struct Products {
    const double* end;
    const double* offset;
    double* mantissa;
    int* exponent;
    std::int32_t nodes;
    const std::atomic<bool>* stop;
    std::atomic<bool> stopped{false};
};

// prod over k != j of (x_j - x_k) = mantissa[j] 2^exponent[j] for j = first ... first + count - 1.
void ProductsOf(const Products& p, std::int32_t first, std::int32_t count) {
    double endJ[kChains];
    double offsetJ[kChains];
    double m[kChains];
    int e[kChains];
    for (std::int32_t c = 0; c < kChains; ++c) {
        endJ[c] = p.end[first + (c < count ? c : 0)];
        offsetJ[c] = p.offset[first + (c < count ? c : 0)];
        m[c] = 1.0;
        e[c] = 0;
    }
    for (std::int32_t k = 0; k < p.nodes; k += kFactorsPerNormalisation) {
        const std::int32_t end = std::min(p.nodes, k + kFactorsPerNormalisation);
        for (std::int32_t i = k; i < end; ++i) {
            const double endK = p.end[i];
            const double offsetK = p.offset[i];
            for (std::int32_t c = 0; c < kChains; ++c) {
                const double factor = AbscissaDifference(endJ[c], offsetJ[c], endK, offsetK);
                m[c] = m[c] * (i != first + c ? factor : 1.0);
            }
        }
        for (std::int32_t c = 0; c < kChains; ++c) {
            int shift = 0;
            m[c] = std::frexp(m[c], &shift);
            e[c] += shift;
        }
    }
    for (std::int32_t c = 0; c < count; ++c) {
        p.mantissa[first + c] = m[c];
        p.exponent[first + c] = e[c];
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
