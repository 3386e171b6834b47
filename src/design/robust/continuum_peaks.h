#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "design/general_design.h"
#include "design/robust/grid.h"
#include "design/robust/weights.h"
#include "design/threads/design_threads.h"

namespace zarni::design {

// The peaks of the interpolant's weighted error on the continuum of the bands.
struct RobustPeaks {
    std::vector<double> freq;        // where each peak of the grid's error truly lies, ascending
    std::vector<std::int32_t> band;  // its band
    std::vector<double> error;       // E there, signed
    double largest = 0.0;            // max |E| over the grid and the peaks, NaN if an E is
};

// Every extremum of `error` on the grid (a point whose |E| is not below its left neighbour's and
// above its right one's, with the same sign, in its band; a band end where |E| grows towards it)
// is refined on the continuum: a golden-section search of the largest E of its sign between its
// two neighbours (the end itself and its one neighbour at a band end), the interpolant's error
// evaluated by the robust kernels. The peaks of one step are shared among the threads; the same
// bits on every build and thread count. The band values are evaluated on the calling thread.
RobustPeaks RefineRobustPeaks(const GeneralDesign& design, const RobustCase& c,
                              const RobustInterpolant& interpolant, const RobustGrid& grid,
                              std::span<const double> error, DesignThreads* threads);

}  // namespace zarni::design
