#pragma once

#include <span>

#include "design/derive_case.h"
#include "design/dialog_exchange/workspace.h"
#include "design/threads/design_threads.h"

namespace zarni::design {

// Finished taps whose weighted error on the design grid exceeds the level deviation by more than
// this share of it are not the design the exchange levelled: its interpolant and its taps differ.
inline constexpr double kTapCheckTolerance = 0.01;

// The largest |gridWeight (gridDesired - P)| over the grid, P the reduced amplitude of the taps
// (TapAmplitude) at gridCos; points whose grid values are not numbers (the exchange never takes
// them) are left out, and the points whose reduced weight is below the double range count with
// the workspace's hiddenError. Not a number when a tap is not finite. Needs the adjusted grid and its
// cosines of the design's workspace; keeps the series in its tapSeries and the taps' weighted error
// in its gridError. The points are shared among `threads` when given; the result is the same.
double TapGridError(Workspace& workspace, const DesignCase& design, std::span<const double> taps,
                    DesignThreads* threads = nullptr);

// The taps keep the level the exchange reached: TapGridError finite and within kTapCheckTolerance
// of |deviation|.
bool TapsKeepLevel(double tapGridError, double deviation);

}  // namespace zarni::design
