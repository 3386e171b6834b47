#pragma once

#include <cstdint>
#include <span>

#include "design/design_reporter.h"
#include "design/design_settings.h"

namespace zarni::design {

// Most iterations of the exchange; a design that is not level by then may be bad.
inline constexpr std::int32_t kMaxIterations = 50;

// Designs the N = order taps into impulseResponse[0 ... N - 1] on the process-wide workspace, with
// the run's own copies of the edges (the first may be raised), desired values and weights.
// Shows the iteration count, "100%", "OK.." or "Results may be bad." and "Done!"; "Results may be
// bad." also when a level error has a final deviation not finite or above the weighted error of
// the zero filter, which proves the result broken. A weight not above 0 or not finite, or a desired
// value not finite, of a band in use fails with "Invalid Entry!" before any array is sized. The
// stop request is read between iterations and inside the interpolation and the error evaluation. A
// DesignFailure is reported with ReportFailure and raised again; any other failure (the workspace
// above its bound, the work above kMaxIterationDivisions, an exhausted resource, an impulse
// response shorter than N) is reported as "Error!" and the call returns normally, leaving the
// impulse response as it was. True when the taps were designed, false after "Error!".
bool RunExchange(std::span<double> impulseResponse, std::int32_t order, std::int32_t bandCount,
                 std::span<double, kEdgeCount> edges, std::span<const double, kMaxBands> desired,
                 std::span<const double, kMaxBands> weights, std::int32_t filterType,
                 DesignReporter& reporter, std::int32_t gridDensity);

}  // namespace zarni::design
