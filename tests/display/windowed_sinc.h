#pragma once

#include <cmath>
#include <cstddef>
#include <vector>

#include "design/numerics/math_constants.h"

namespace zarni::display::testing {

// A Hamming-windowed sinc low-pass of taps coefficients with cut-off cutoff (fraction of the
// sample rate), scaled to unit gain at zero frequency.
inline std::vector<double> WindowedSincLowPass(std::size_t taps, double cutoff) {
    const double pi = design::kPi;
    const double centre = (static_cast<double>(taps) - 1.0) / 2.0;
    std::vector<double> h(taps);
    double sum = 0.0;
    for (std::size_t n = 0; n < taps; ++n) {
        const double t = static_cast<double>(n) - centre;
        const double sinc = t == 0.0 ? 2.0 * cutoff : std::sin(2.0 * pi * cutoff * t) / (pi * t);
        const double window = taps > 1 ? 0.54 - 0.46 * std::cos(2.0 * pi * static_cast<double>(n) /
                                                                (static_cast<double>(taps) - 1.0))
                                       : 1.0;
        h[n] = sinc * window;
        sum += h[n];
    }
    for (double& v : h) {
        v /= sum;
    }
    return h;
}

}  // namespace zarni::display::testing
