#pragma once

#include <span>

#include "design/design_reporter.h"
#include "design/exchange_result.h"
#include "design/general_design.h"

namespace zarni::design {

// Designs the N = design.order taps into taps[0 ... N - 1] by the robust exchange: a grid of its
// own over any bands, a first reference spread over the bands with their edges, the reference of a
// design of about half the length for the longest designs, an extremal search that keeps one
// member per ripple, interpolation weights in scaled form, node hits by exact equality. The taps
// follow the impulse-response convention of the dialog's exchange (SampleImpulseResponse of the
// amplitude sampled at k / N).
//
// Shows only the iteration numbers "0", "1", ... through ShowProgress; the caller shows status,
// activity and "100%". Clears the stop request at its start and reads it between iterations and
// inside the interpolation and the error evaluation; a stop ends with kStopped and designed taps.
//
// Outcomes: kLevel ("OK..") when the error over the reference is level (robust_convergence.h),
// kIterationLimit ("Results may be
// bad.") after design.maxIterations, kStopped ("OK.."), kBroken ("Results may be bad.") when the
// final deviation or a tap is not finite or the deviation is above the weighted error of the zero
// filter, kFailed with a failure text: "Invalid Entry!" for a design that RobustDesignValid
// refuses or taps shorter than N, "S Error" when fewer than R + 1 extrema are found, "CE Error"
// for an error that is not a number, "Error!" for exhausted memory or work above its bound
// (kMaxRobustWorkspaceBytes, kMaxRobustIterationDivisions). path is always kRobust. Never throws.
// One design at a time in the process, like the dialog's exchange.
ExchangeResult RunRobustExchange(std::span<double> taps, const GeneralDesign& design,
                                 DesignReporter& reporter);

}  // namespace zarni::design
