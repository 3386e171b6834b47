#pragma once

#include <cstdint>
#include <vector>

#include "display/plot_state.h"

namespace zarni::display {

// Longest transform the plot computes: 2^22 points, so the most coefficients it plots is 2^22.
// Its values and twiddles take under 100 MB, which a 32-bit host can hold.
constexpr std::int64_t kMaxTransformLength = std::int64_t{1} << 22;

// The transform length for count coefficients on a plot plotWidth columns wide: the smallest
// power of two above plotWidth when count < plotWidth, else the smallest not below count.
// 0 when refused: a negative count, a plot without columns, or a length above
// kMaxTransformLength.
std::int64_t TransformLength(std::int32_t count, std::int32_t plotWidth);

// The levels 20·log10(|X[k]|/N + 1e-18) in dB of bins 0 to N/2 − 1 of the length-N transform
// of coefficients[0..count−1] extended with zeros. Empty when TransformLength refuses or when
// count > 0 comes without data.
std::vector<double> ComputeSpectrumLevels(const double* coefficients, std::int32_t count,
                                          std::int32_t plotWidth);

// Replaces state by the plot of levels[0..count−1] on a plot of plotWidth × plotHeight pixels;
// levels are scaled and clamped in place. A flat spectrum gets scale and offset 0, so its curve
// runs along the plot's top edge. Returns false and leaves state as it was when there is nothing
// to plot: count < 1, no data, plotWidth < 1, or a level that is not finite.
bool ApplySpectrum(PlotState& state, std::int32_t count, double* levels, std::int32_t plotWidth,
                   std::int32_t plotHeight);

}  // namespace zarni::display
