#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "design/design_settings.h"

namespace zarni::host {

// Where the host finds what it reads in a saved state: its own copy of the stream's layout, bytes
// from the start, so that it needs nothing of the module but the bytes.
namespace state_layout {
inline constexpr std::size_t kOrderAt = 4;
inline constexpr std::size_t kFilterTypeAt = 8;
inline constexpr std::size_t kBandCountAt = 12;
inline constexpr std::size_t kGridDensityAt = 16;
inline constexpr std::size_t kEdgesAt = 20;  // edges[1] to edges[9], 8 bytes each
inline constexpr std::size_t kDesiredAt = 92;
inline constexpr std::size_t kWeightsAt = 132;
inline constexpr std::size_t kTapCountAt = 1464;
inline constexpr std::size_t kTapsAt = 1468;
inline constexpr std::size_t kPlotShownBytes = 1;  // after the taps
}  // namespace state_layout

// What a saved state says about the design: the settings the instance holds and its coefficients.
struct StateDesign {
    design::DesignSettings settings;  // edges[0] is 0: the stream does not hold it
    std::vector<double> taps;         // the coefficient store, in order
};

// Reads the settings and the coefficients from a saved-state stream. Empty when the stream is too
// short for its fixed part or for the coefficient count it gives, or that count is negative.
std::optional<StateDesign> DecodeStateDesign(std::span<const std::uint8_t> state);

}  // namespace zarni::host
