#include "design/dialog_exchange/adjust_grid.h"

#include <cmath>
#include <limits>

#include "design/design_settings.h"
#include "design/numerics/math_constants.h"
#include "design/numerics/sincos_lanes.h"

namespace zarni::design {

void AdjustGrid(Workspace& workspace, const DesignCase& design) {
    // Prepare keeps G within 32 bits.
    const auto gridSize = static_cast<std::int32_t>(design.gridSize);
    double* freq = workspace.gridFreq.data();
    double* desired = workspace.gridDesired.data();
    double* weight = workspace.gridWeight.data();
    if (design.differentiator) {
        for (std::int32_t i = 0; i < gridSize; ++i) {
            if (desired[i] > kDifferentiatorStopLevel) {
                weight[i] = weight[i] / freq[i];
            }
        }
    }
    workspace.hiddenError = 0.0;
    const bool symmetric = design.symmetric;
    const bool oddLength = design.oddLength;
    if (symmetric && oddLength) {
        return;
    }
    // Q(f) in the grid's error, which the exchange writes only later.
    double* q = workspace.gridError.data();
    const double turn = !symmetric && oddLength ? kTwoPi : kPi;
    for (std::int32_t i = 0; i < gridSize; ++i) {
        q[i] = turn * freq[i];
    }
    (symmetric ? CosInPlace : SinInPlace)(q, static_cast<std::size_t>(gridSize));
    for (std::int32_t i = 0; i < gridSize; ++i) {
        const double reduced = q[i] * weight[i];
        // Beside a zero of Q the taps' amplitude Q P is below what such a weight can weigh, so
        // their error there is |weight x desired|.
        if (q[i] != 0.0 && std::fabs(reduced) < std::numeric_limits<double>::min()) {
            const double hidden = std::fabs(weight[i] * desired[i]);
            if (!(hidden <= workspace.hiddenError)) {
                workspace.hiddenError = hidden;
            }
        }
        desired[i] = desired[i] / q[i];
        weight[i] = reduced;
    }
}

void PrepareGridCosines(Workspace& workspace, std::int32_t gridSize) {
    for (std::int32_t i = 0; i < gridSize; ++i) {
        workspace.gridCos[i] = kTwoPi * workspace.gridFreq[i];
    }
    CosInPlace(workspace.gridCos.data(), static_cast<std::size_t>(gridSize));
}

}  // namespace zarni::design
