#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace zarni::analysis {

inline constexpr std::int32_t kMostFreqzPoints = 1 << 20;

struct FreqzPoint {
    double frequencyHz = 0;  // 0 to half the sample rate
    double gainDb = 0;       // 20 log10 |H|, at least kGainFloorDb
    double phase = 0;        // radians, -pi to pi
};

// The response of the taps at points frequencies spread evenly from 0 to half the sample rate,
// both ends included (one point: 0 Hz). Empty for no taps, points outside 1 to kMostFreqzPoints,
// or a sample rate that is not a positive finite number.
std::optional<std::vector<FreqzPoint>> Freqz(std::span<const double> taps, std::int32_t points,
                                             double sampleRate);

}  // namespace zarni::analysis
