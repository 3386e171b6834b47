#pragma once

#include <atomic>
#include <cstdint>
#include <span>
#include <vector>

#include "design/robust/grid.h"
#include "design/robust/kernel.h"
#include "design/threads/design_threads.h"

namespace zarni::design {

// The interpolation through one reference: nodes, scaled weights, values and the deviation.
struct RobustInterpolant {
    std::vector<double> nodeEnd;     // cos 2 pi f of each reference point as end + offset
    std::vector<double> nodeOffset;  // (RobustAbscissa), R + 1 each
    std::vector<double> baryWeight;  // barycentric weights times 2^-weightExponent, |w| <= 2
    int weightExponent = 0;          // the power of two taken out of the weights
    std::vector<double> nodeValue;   // value of the interpolant at each node
    double deviation = 0.0;          // signed deviation delta of the reference
};

// The interpolant's nodes as the kernels and the first form read them.
RobustNodes NodesOf(const RobustInterpolant& interpolant);

// The barycentric interpolation of the reference whose weighted error alternates with a level
// delta: w_j = 1 / prod over k != j of (x_j - x_k) (AbscissaDifference), each product held as a
// mantissa and a power of two, so it cannot leave the double range whatever the spread of the
// nodes; the weights are then scaled by one power of two so that the largest is about 1, and those
// below 2^-1000 of it, which no sum can feel, are 0. No clamp. delta and the values as the dialog's
// interpolation forms them. Reads the stop request between blocks of nodes; false when it ended the
// solve. The nodes are shared among the threads; the result does not depend on their count.
bool SolveRobustInterpolation(const RobustGrid& grid, std::span<const std::int32_t> reference,
                              RobustInterpolant& out, const std::atomic<bool>* stop,
                              DesignThreads* threads);

}  // namespace zarni::design
