#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "design/design_settings.h"

namespace zarni::fuzz {

// One point of a design grid in the terms of the filter itself: the case factor not applied.
struct GridPoint {
    double freq = 0.0;          // cycles per sample, as the grid builder's running sum gives it
    long double desired = 0.0;  // desired amplitude
    long double weight = 0.0;   // weight of the error, divided by f for a differentiator pass band
};

// The size of the design grid and R, the number of approximating functions.
struct GridShape {
    std::int64_t points = 0;
    std::int32_t r = 0;
};

// The shape of the grid DesignGrid builds; empty when it builds none.
std::optional<GridShape> DesignGridShape(const design::DesignSettings& settings);

// The grid the exchange builds for settings: the antisymmetric first edge raised to one step,
// each band's points a running sum from its lower edge, its last point moved onto its upper edge,
// the last point of an odd antisymmetric grid kept one step below 0.5; as many points as the
// bands yield after the raise. Empty when the builder would fail or a count is not a 32-bit
// integer.
std::optional<std::vector<GridPoint>> DesignGrid(const design::DesignSettings& settings);

// The amplitude of taps at f: the sum of each tap times the cosine (symmetric) or sine of its
// angle, in long double.
long double TapAmplitude(std::span<const double> taps, bool symmetric, double freq);

// Why finished taps do not keep the level |deviation| on the settings' grid, within the engine's
// tolerance and what rounding of the taps allows, or meet the design to 1e-12 of the zero
// filter's error or below the smallest normal double; empty when they do, when the grid cannot be
// built or an edge lies beyond 0 to 0.5.
std::optional<std::string> LevelBreach(const design::DesignSettings& settings,
                                       std::span<const double> taps, double deviation);

// The same for taps of the robust exchange, in the terms of its certificate: each band as the user
// gave it, its forced zeros (0 antisymmetric, 0.5 for an odd antisymmetric or even symmetric
// length) and a band narrower than a grid step measured too, a grid four times finer, 5 % more
// allowed; only a differentiator band whose weight is divided by f starts one step above 0. Empty
// also for settings the robust exchange does not design (edges outside 0 to 0.5 or not rising).
std::optional<std::string> RobustLevelBreach(const design::DesignSettings& settings,
                                             std::span<const double> taps, double deviation);

}  // namespace zarni::fuzz
