#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "design/design_settings.h"

namespace zarni::host {

// What a saved state says about the design: the settings the instance holds and its coefficients.
struct StateDesign {
    design::DesignSettings settings;  // edges[0] is 0: the stream does not hold it
    std::vector<double> taps;         // the coefficient store, in order
};

// Reads the settings and the coefficients from a saved-state stream. Empty when the stream is too
// short for its fixed part or for the coefficient count it gives, or that count is negative.
std::optional<StateDesign> DecodeStateDesign(std::span<const std::uint8_t> state);

}  // namespace zarni::host
