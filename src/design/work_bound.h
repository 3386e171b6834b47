#pragma once

#include <cstdint>

namespace zarni::design {

// Upper bound on the work arrays of one design. Far above any design that finishes in reasonable
// time (a 1023-tap filter at density 16 needs under 2 MB), far below what makes a 32-bit process
// run out of address space. A design above it fails as an exhausted resource before any array is
// sized. It also keeps every grid index within 32 bits.
inline constexpr std::uint64_t kMaxWorkspaceBytes = std::uint64_t{384} << 20;

// Most divisions one iteration of the exchange may take: G (R + 1) in the error evaluation, the
// (R + 1)^2 products of the interpolation counted alike. Fifty such iterations on one slow core,
// and the final transform that R bounds (about R^2 sines or cosines), stay near a minute. A design
// above it fails as an exhausted resource before any array is sized.
inline constexpr std::uint64_t kMaxIterationDivisions = std::uint64_t{1} << 30;

// The divisions of one iteration, G (R + 1) + (R + 1)^2, saturated at 2^63 - 1.
std::uint64_t IterationDivisions(std::int64_t gridSize, std::int32_t r);

}  // namespace zarni::design
