#include "design/tap_check.h"

#include <cmath>
#include <limits>

#include "design/tap_amplitude.h"

namespace zarni::design {

double TapGridError(Workspace& workspace, const DesignCase& design, std::span<const double> taps) {
    for (const double t : taps) {
        if (!std::isfinite(t)) {
            return std::numeric_limits<double>::quiet_NaN();
        }
    }
    const TapAmplitude amplitude(taps, design.symmetric, workspace.tapSeries);
    double largest = 0.0;
    for (std::int64_t i = 0; i < design.gridSize; ++i) {
        const double e =
            std::fabs((workspace.gridDesired[i] - amplitude.Reduced(workspace.gridCos[i])) *
                      workspace.gridWeight[i]);
        if (e > largest) {
            largest = e;
        }
    }
    return largest;
}

bool TapsKeepLevel(double tapGridError, double deviation) {
    return tapGridError <= (1.0 + kTapCheckTolerance) * std::fabs(deviation);
}

}  // namespace zarni::design
