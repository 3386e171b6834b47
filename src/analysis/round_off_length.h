#pragma once

#include <cstdint>
#include <optional>

#include "design/design_settings.h"

namespace zarni::analysis {

// The deviation, relative to each band's step, at which a design counts as met to round-off.
inline constexpr double kRoundOffDeviation = 1e-12;

// About how many taps meet the bands of settings to kRoundOffDeviation, by the length estimate:
// what a design whose exchanges fall below round-off at its own length needs at most. Empty where
// the estimate does not apply (no transition between different desired values, more than 5
// bands).
std::optional<std::int32_t> RoundOffLength(const design::DesignSettings& settings);

}  // namespace zarni::analysis
