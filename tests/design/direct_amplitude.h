#pragma once

#include <cmath>
#include <numbers>
#include <vector>

namespace zarni::design::testing {

// A(f) of the taps by the definition, in long double: the cosine (symmetric) or sine
// (antisymmetric) sum about the middle (N - 1) / 2, independent of the engine's recurrences.
inline long double DirectAmplitude(const std::vector<double>& taps, bool symmetric, long double f) {
    const long double middle = (static_cast<long double>(taps.size()) - 1) / 2;
    const long double twoPi = 2 * std::numbers::pi_v<long double>;
    long double sum = 0;
    for (std::size_t n = 0; n < taps.size(); ++n) {
        const long double angle = twoPi * f * (static_cast<long double>(n) - middle);
        sum += taps[n] * (symmetric ? std::cos(angle) : std::sin(angle));
    }
    return sum;
}

}  // namespace zarni::design::testing
