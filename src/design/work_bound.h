#pragma once

#include <cstdint>

namespace zarni::design {

// Most divisions one iteration of the exchange may take: G (R + 1) in the error evaluation, the
// (R + 1)^2 products of the interpolation counted alike. Fifty such iterations on one slow core,
// and the final transform that R bounds (about R^2 sines or cosines), stay near a minute. A design
// above it fails as an exhausted resource before any array is sized.
inline constexpr std::uint64_t kMaxIterationDivisions = std::uint64_t{1} << 30;

// The divisions of one iteration, G (R + 1) + (R + 1)^2, saturated at 2^63 - 1.
std::uint64_t IterationDivisions(std::int64_t gridSize, std::int32_t r);

}  // namespace zarni::design
