#pragma once

#include <cstdint>
#include <span>

#include "design/design_reporter.h"
#include "design/design_settings.h"
#include "design/dialog_exchange/iteration_watch.h"
#include "design/exchange_result.h"

namespace zarni::design {

// Most iterations of the dialog's exchange; a design that is not level by then may be bad.
inline constexpr std::int32_t kMaxIterations = 50;

// Designs the N = run.order taps into impulseResponse[0 ... N - 1] on the process-wide workspace
// from the run's own copy of the settings (the grid builder may raise its first edge).
// Shows the iteration count, "100%", "OK.." or "Results may be bad." and "Done!". "Results may be
// bad." also when a level error is proved broken: a final deviation not finite or above the
// weighted error of the zero filter, or taps whose own weighted error on the grid leaves the level
// (TapsKeepLevel). A weight not above 0 or not finite, or a desired value not finite, of a band in
// use fails with "Invalid Entry!" before any array is sized. The stop request is read between
// iterations and inside the interpolation and the error evaluation. A DesignFailure is reported
// with ReportFailure and raised again; any other failure (the workspace above its bound, the work
// above kMaxIterationDivisions, an exhausted resource, an impulse response shorter than N) is
// reported as "Error!" and the call returns normally, leaving the impulse response as it was, with
// a result whose taps were not designed. maxIterations (1 to kMaxIterations) lowers the limit
// for callers beyond the dialog. A watch that abandons the run ends it at once: the result is
// abandoned, its taps not designed, no status shown.
ExchangeResult RunExchange(std::span<double> impulseResponse, DesignSettings& run,
                           DesignReporter& reporter, std::int32_t maxIterations = kMaxIterations,
                           IterationWatch* watch = nullptr);

}  // namespace zarni::design
