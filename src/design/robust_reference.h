#pragma once

#include <cstdint>
#include <span>

#include "design/robust_grid.h"

namespace zarni::design {

// The first reference: R + 1 = reference.size() grid indices, ascending, shared among the bands
// in proportion to their grid points, at least two to every band that has two points while there
// are enough, and spread evenly over each band from its lower to its upper edge. False when the
// grid has fewer than R + 1 points.
bool SpreadOverBands(const RobustGrid& grid, std::span<std::int32_t> reference);

// The reference of a design of about half the length, doubled: its frequencies, and the midpoint
// of each two of them that lie in the same band, each moved to the nearest grid point of its band,
// then made strictly ascending. Midpoints of the widest gaps are added, or the points of the
// narrowest gaps left out, until there are R + 1 = reference.size(). halfFreq holds the shorter
// design's reference frequencies, ascending. False when the grid has fewer than R + 1 points.
bool ScaleReference(const RobustGrid& grid, std::span<const double> halfFreq,
                    std::span<std::int32_t> reference);

}  // namespace zarni::design
