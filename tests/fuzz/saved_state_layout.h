/*
 * Re-exports the plugin's own field table as compile-time constants in the fuzz namespace, so a
 * field moved in that table moves here on rebuild with no number to edit.
 */
#pragma once

#include <cstddef>

#include "plugin/saved_state_layout.h"

namespace zarni::fuzz {

// Byte offsets and sizes of the saved-state stream, from the module's table of its fields.
inline constexpr std::size_t kMuteAt = plugin::kStateMute.offset;
inline constexpr std::size_t kOrderAt = plugin::kStateOrder.offset;
inline constexpr std::size_t kTypeAt = plugin::kStateFilterType.offset;
inline constexpr std::size_t kBandsAt = plugin::kStateBandCount.offset;
inline constexpr std::size_t kDensityAt = plugin::kStateGridDensity.offset;
inline constexpr std::size_t kEdgesAt = plugin::kStateEdges.offset;  // edges[1] to edges[9]
// A number of elements, not bytes, unlike the two area sizes below; edges[0] is not stored, so
// edges[i] is stored element i - 1, and edges[9] is element 8.
inline constexpr std::size_t kStoredEdges = plugin::kStateEdges.count;
inline constexpr std::size_t kDesiredAt = plugin::kStateDesired.offset;
inline constexpr std::size_t kWeightsAt = plugin::kStateWeights.offset;
inline constexpr std::size_t kWriteFileAt = plugin::kStateWriteFile.offset;
inline constexpr std::size_t kPathLengthAt = plugin::kStatePathLength.offset;
inline constexpr std::size_t kPathAt = plugin::kStatePathArea.offset;
// The area's size is constant whatever the stored length says, which keeps the offsets of later
// head fields fixed.
inline constexpr std::size_t kPathArea = plugin::kPathAreaBytes;
inline constexpr std::size_t kStatusLengthAt = plugin::kStateStatusLength.offset;
inline constexpr std::size_t kStatusAt = plugin::kStateStatusArea.offset;
inline constexpr std::size_t kStatusArea = plugin::kStatusAreaBytes;
inline constexpr std::size_t kCountAt = plugin::kStateCoefficientCount.offset;
// Coefficients begin where the fixed head ends, so whatever follows them shifts with their count.
inline constexpr std::size_t kCoefficientsAt = plugin::kStateHeadBytes;
// The stream without coefficients.
inline constexpr std::size_t kFixedBytes = plugin::kStateHeadBytes + plugin::kStatePlotShownBytes;

}  // namespace zarni::fuzz
