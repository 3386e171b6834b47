#include "design/dialog_exchange/tap_check.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "design/numerics/clenshaw_kernel.h"
#include "design/numerics/tap_amplitude.h"

namespace zarni::design {

namespace {

// Grid points per block of the threaded evaluation: whole calls of the amplitude kernel.
constexpr std::size_t kPointsPerBlock = 21 * kAmplitudePoints;

struct TapErrorJob {
    Workspace* workspace;
    const TapAmplitude* amplitude;
    std::size_t gridSize;
};

bool EvaluateTapBlock(void* context, std::int32_t block) {
    const auto& job = *static_cast<const TapErrorJob*>(context);
    Workspace& ws = *job.workspace;
    const std::size_t begin = static_cast<std::size_t>(block) * kPointsPerBlock;
    const std::size_t end = std::min(job.gridSize, begin + kPointsPerBlock);
    double reduced[kPointsPerBlock];
    job.amplitude->ReducedPoints(ws.gridCos.data() + begin, reduced, end - begin);
    for (std::size_t i = begin; i < end; ++i) {
        ws.gridError[i] = (ws.gridDesired[i] - reduced[i - begin]) * ws.gridWeight[i];
    }
    return true;
}

}  // namespace

double TapGridError(Workspace& workspace, const DesignCase& design, std::span<const double> taps,
                    DesignThreads* threads) {
    for (const double t : taps) {
        if (!std::isfinite(t)) {
            return std::numeric_limits<double>::quiet_NaN();
        }
    }
    const TapAmplitude amplitude(taps, design.symmetric, workspace.tapSeries);
    const auto gridSize = static_cast<std::size_t>(design.gridSize);
    TapErrorJob job{&workspace, &amplitude, gridSize};
    // Prepare keeps G within 32 bits, so the block count is too.
    const auto blocks =
        static_cast<std::int32_t>((gridSize + kPointsPerBlock - 1) / kPointsPerBlock);
    RunBlocks(threads, blocks, EvaluateTapBlock, &job);
    double largest = workspace.hiddenError;
    for (std::size_t i = 0; i < gridSize; ++i) {
        const double e = std::fabs(workspace.gridError[i]);
        if (e > largest) {
            largest = e;
        }
    }
    return largest;
}

bool TapsKeepLevel(double tapGridError, double deviation) {
    // Near the top of the range the bound itself overflows; an error beyond the range keeps no
    // level.
    return std::isfinite(tapGridError) &&
           tapGridError <= (1.0 + kTapCheckTolerance) * std::fabs(deviation);
}

}  // namespace zarni::design
