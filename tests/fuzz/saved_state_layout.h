#pragma once

#include <cstddef>
#include <cstdint>

namespace zarni::fuzz {

// Byte offsets and sizes of the saved-state stream; integers are 32-bit, values doubles.
inline constexpr std::size_t kMuteAt = 0;
inline constexpr std::size_t kOrderAt = 4;
inline constexpr std::size_t kTypeAt = 8;
inline constexpr std::size_t kBandsAt = 12;
inline constexpr std::size_t kDensityAt = 16;
inline constexpr std::size_t kEdgesAt = 20;  // edges[1] to edges[9]
inline constexpr std::size_t kStoredEdges = 9;
inline constexpr std::size_t kDesiredAt = 92;
inline constexpr std::size_t kWeightsAt = 132;
inline constexpr std::size_t kWriteFileAt = 172;
inline constexpr std::size_t kPathLengthAt = 176;
inline constexpr std::size_t kPathAt = 180;
inline constexpr std::size_t kPathArea = 1024;
inline constexpr std::size_t kStatusLengthAt = 1204;
inline constexpr std::size_t kStatusAt = 1208;
inline constexpr std::size_t kStatusArea = 256;
inline constexpr std::size_t kCountAt = 1464;
inline constexpr std::size_t kCoefficientsAt = 1468;
inline constexpr std::size_t kFixedBytes = 1469;  // the stream without coefficients

}  // namespace zarni::fuzz
