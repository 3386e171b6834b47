#pragma once

#include <cstdint>
#include <span>

#include "design/general_design.h"
#include "design/robust/grid.h"
#include "design/robust/weights.h"
#include "design/threads/design_threads.h"

namespace zarni::design {

// Band ends are refined when the error between their grid points rises above (1 + this) |delta|:
// half the certificate's margin.
inline constexpr double kEdgeRefinementTrigger = 0.025;
// Grid spacings from each band end that are checked: two average ripples at the dialog's
// density of 16.
inline constexpr std::int32_t kEdgeZoneSpacings = 32;

// Next to a band edge the ripples crowd, and a small deviation makes them sharp: at 401 taps with
// a transition of 1000 Hz at 44100 Hz the last pass-band ripple peaks 28 % above the level between
// two points of a density-16 grid. Evaluates the interpolant at three points between each two grid
// points within kEdgeZoneSpacings of a band end; when one of them exceeds the trigger, all of them
// join the grid (the reference moved with its points) and the result is true. The design is then
// the optimum on the refined grid; a grid whose band ends are fine enough stays as it is.
bool RefineBandEnds(const GeneralDesign& design, const RobustCase& c,
                    const RobustInterpolant& interpolant, RobustGrid& grid,
                    std::span<std::int32_t> reference, DesignThreads* threads);

}  // namespace zarni::design
