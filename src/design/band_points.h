#pragma once

#include <cstdint>
#include <optional>

namespace zarni::design {

// Larger counts are held at this value: no workspace bound comes near it, and five of them still
// add up without overflow.
inline constexpr std::int64_t kBandPointCeiling = std::int64_t{1} << 40;

// Grid spacing 0.5 / (r * gridDensity), the product formed exactly in 64 bits.
// Needs r > 0 and gridDensity > 0.
double GridSpacing(std::int32_t r, std::int32_t gridDensity);

// Number of grid points of the band [lower, upper] at the given spacing:
// trunc((upper - lower) / spacing + 0.5), 0 when that is below 1 (the builder then writes none),
// kBandPointCeiling when it is above the ceiling, empty when it is not a number.
// The size of the workspace and the grid builder both count with this one rule, so they agree.
std::optional<std::int64_t> BandPoints(double lower, double upper, double spacing);

// The first grid frequency of a design: an antisymmetric amplitude vanishes at 0, so its grid
// starts no lower than one spacing above 0. The size of the workspace and the builder both raise
// with this one rule.
double RaisedFirstEdge(double firstEdge, double spacing, bool symmetric);

}  // namespace zarni::design
