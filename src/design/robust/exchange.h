#pragma once

#include <span>

#include "design/design_reporter.h"
#include "design/exchange_result.h"
#include "design/general_design.h"

namespace zarni::design {

// Designs the N = design.order taps into taps[0 ... N - 1] by the robust exchange: a grid of its
// own over any bands, a first reference spread over the bands with their edges, or for the longest
// designs the reference of a design of about half the length, scaled; an extremal search that keeps
// one member per ripple; interpolation weights in scaled form; node hits by exact equality; band
// ends refined where their ripples peak between grid points; then the true optimum: the peaks of
// the error on the continuum join the grid until the largest is within kContinuumTolerance of
// |delta| (robust_convergence.h), its iterations on top of design.maxIterations. The taps follow
// the impulse-response convention of the dialog's exchange: the inverse transform of
// SampleImpulseResponse of the amplitude sampled at k / N (robust_taps.h).
//
// Shows only the iteration numbers "0", "1", ... through ShowProgress; the caller shows status,
// activity and "100%". Clears the stop request at its start and reads it between iterations and
// inside the interpolation and the error evaluation; a stop ends with kStopped and designed taps.
//
// Outcomes and texts:
// - kLevel, "OK..": the error over the reference is level (robust_convergence.h);
// - kIterationLimit, "Results may be bad.": not level after design.maxIterations;
// - kStopped, "OK..": a stop request ended the loop;
// - kBroken, "Results may be bad.": level or stopped, but the final deviation or a tap is not
//   finite, or the deviation is above the weighted error of the zero filter;
// - kFailed, the taps untouched: "Invalid Entry!" for a design RobustDesignValid refuses or taps
//   shorter than N, "S Error" for fewer than R + 1 alternating extrema (or grid points), "CE Error"
//   for an error that is not a number or a zero denominator, "Error!" for exhausted memory or work
//   above its bound (kMaxRobustWorkspaceBytes, kMaxRobustIterationDivisions).
// path is always kRobust, fellBack false. Never throws. The same bits on every build and thread
// count. One design at a time in the process: the stop request is process-wide.
ExchangeResult RunRobustExchange(std::span<double> taps, const GeneralDesign& design,
                                 DesignReporter& reporter);

}  // namespace zarni::design
