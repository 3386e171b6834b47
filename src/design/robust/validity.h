#pragma once

#include "design/general_design.h"

namespace zarni::design {

// Whether the robust exchange can design it: order >= 1 (>= 2 antisymmetric, which has R = N / 2),
// a known band form, at least one band, every band within [0, 0.5] with lower < upper, the bands
// ascending with a gap between them (upper of one < lower of the next: two grid points at one
// frequency would be one node with two values), desired
// values finite, weights finite and > 0, gridDensity >= kMinRobustGridDensity, maxIterations >= 1.
// Anything else ends in "Invalid Entry!".
bool RobustDesignValid(const GeneralDesign& design);

// Most |weight x desired| over the bands, largest weight by largest |desired| value, since the
// amplitude follows every band's desired value: room for a differentiator's 1 / f of the finest
// grid and sums of the longest designs' terms before a weighted error leaves the double range.
inline constexpr double kMostWeightedProduct = 1e280;

// Whether the largest weight times the largest |desired| value stays within kMostWeightedProduct.
bool WeightedProductsInRange(const GeneralDesign& design);

// The coarsest grid: with fewer points per approximating function a ripple can fall between
// two points.
inline constexpr std::int32_t kMinRobustGridDensity = 2;

}  // namespace zarni::design
