/*
 * Builds the interpolant through a reference: node positions, barycentric weights, the deviation
 * and the node values, in that order, since each step uses the one before. The weights come from
 * products over the nodes, computed in blocks as mantissa and exponent so that they can't leave
 * the double range before they are scaled together. A stop request ends the work early and leaves
 * the interpolant half filled.
 */
#include "design/robust/weights.h"

#include <algorithm>
#include <cmath>

#include "design/robust/products.h"

namespace zarni::design {

namespace {

// Weights below this power of two of the largest are 0; the scaled ones stay normal numbers.
constexpr int kLowestScaledExponent = -1000;
// Nodes per block, the share of one thread and the step between reads of the stop request.
constexpr std::int32_t kBlockNodes = 32;

struct Products {
    RobustProducts nodes;
    RobustProductsKernel kernel;
    const std::atomic<bool>* stop;
    std::atomic<bool> stopped{false};
};

bool ProductsBlock(void* context, std::int32_t block) {
    auto& p = *static_cast<Products*>(context);
    // Relaxed order is enough, as the flag carries no other data. The stop is recorded in stopped
    // so that the caller can tell an abandoned run from a finished one.
    if (p.stop != nullptr && p.stop->load(std::memory_order_relaxed)) {
        p.stopped.store(true, std::memory_order_relaxed);
        return false;
    }
    p.kernel(p.nodes, block * kBlockNodes, std::min(p.nodes.nodes, (block + 1) * kBlockNodes));
    return true;
}

}  // namespace

// The result points into the interpolant, so it must not outlive it or a resize of its vectors.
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
    Products p{{out.nodeEnd.data(), out.nodeOffset.data(), out.baryWeight.data(), exponent.data(),
                nodes, RobustUpperEnds(out.nodeEnd.data(), nodes)},
               SelectedRobustProducts(),
               stop};
    RunBlocks(threads, (nodes - 1) / kBlockNodes + 1, ProductsBlock, &p);
    if (p.stopped.load()) {
        return false;
    }
    // w_j = (1 / m_j) 2^-e_j; divided by 2^top, the largest of the 2^-e_j.
    const int top = -*std::min_element(exponent.begin(), exponent.end());
    out.weightExponent = top;
    for (std::int32_t j = 0; j < nodes; ++j) {
        // Exponents 3 and 5 give top = -3 and scaled values 0 and -2, so the largest power becomes
        // 1 and the other 1/4.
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
        // The common factor 2^top is in both sums and cancels in the quotient.
        denominator = denominator + sign * out.baryWeight[j] / weight[reference[j]];
        sign = -sign;
    }
    out.deviation = numerator / denominator;
    sign = 1.0;
    for (std::int32_t j = 0; j < nodes; ++j) {
        // The values alternate around the desired ones: with desired 1, weight 2 and deviation
        // 0.1, an even j gets 0.95 and an odd j 1.05.
        out.nodeValue[j] = desired[reference[j]] - sign * out.deviation / weight[reference[j]];
        sign = -sign;
    }
    return true;
}

}  // namespace zarni::design
