#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "design/robust/grid.h"

namespace zarni::design {

// The first reference: R + 1 = reference.size() grid indices, ascending, shared among the bands
// in proportion to their grid points, at least two to every band that has two points while there
// are enough, and spread evenly over each band from its lower to its upper edge. False when the
// grid has fewer than R + 1 points.
bool SpreadOverBands(const RobustGrid& grid, std::span<std::int32_t> reference);

// The reference of a design of about half the length, to be scaled to R + 1 members.
struct ScaledSeed {
    std::vector<std::vector<double>> inBand;  // its frequencies in each band, ascending
    std::vector<std::int64_t> counts;         // members per band, R + 1 in all
};

// Predicts the members per band of a reference of `total` = R + 1 members. A band's count grows
// linearly with R + 1, so the line through halfCounts (the shorter design's members per band) and
// seedCounts (those of the design that seeded it; may be empty) is followed; with halfCounts alone
// the count is in proportion. Largest remainders make the total. halfFreq holds the shorter
// design's reference frequencies, ascending; each is placed in the band of its nearest grid point.
// False when the grid has fewer than R + 1 points or the counts cannot be met.
bool PredictScaledCounts(const RobustGrid& grid, std::span<const double> halfFreq,
                         std::span<const std::int64_t> halfCounts,
                         std::span<const std::int64_t> seedCounts, std::int64_t total,
                         ScaledSeed& seed);

// The reference with counts[b] members in band b (each within the band's grid points, at least
// one where the band has seed frequencies, R + 1 = reference.size() in all): within a band the
// seed frequencies, as a function of their position, are resampled at the new count by linear
// interpolation (the edges stay, each ripple splits in two), each moved to the nearest grid point
// of its band, then made strictly ascending.
void ResampleReference(const RobustGrid& grid, const ScaledSeed& seed,
                       std::span<const std::int64_t> counts, std::span<std::int32_t> reference);

}  // namespace zarni::design
