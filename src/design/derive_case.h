#pragma once

#include <cstdint>
#include <span>

#include "design/design_settings.h"

namespace zarni::design {

// What a design is, derived from its settings before any work array is sized.
struct DesignCase {
    bool symmetric = false;       // filterType 1; every other type is antisymmetric
    bool oddLength = false;       // N mod 2 != 0
    bool differentiator = false;  // filterType 2: the differentiator weighting
    std::int32_t order = 0;       // N, number of taps, >= 1
    std::int32_t r = 0;  // R, number of approximating functions; the extremal set has R + 1
    std::int32_t gridDensity = 0;  // grid points per approximating function, > 0
    std::int64_t gridSize = 0;     // G, number of grid points, > 0
};

// Fails with "R Error!" for a band of zero width and with "Invalid Entry!" when R, the density
// or G is not positive, when the band count is above kMaxBands or an edge is not a number.
// G is counted with the grid builder's own rule (BandPoints at the builder's spacing, after its
// raise of the first edge), so the two always agree. An antisymmetric design whose first edge needs
// no raise still gets one point less than the builder yields and so fails in the builder.
DesignCase DeriveCase(const DesignSettings& settings);

}  // namespace zarni::design
