#pragma once

// The frequency response of a tap list summed term by term in long double: the independent
// reference for the analysis module's recurrences.
#include <cmath>
#include <vector>

namespace zarni::analysis::testing {

inline constexpr long double kPiLong = 3.141592653589793238462643383279502884L;

// sum of h[n] cos(2 pi f (n - M)) (symmetric) or sin(...) (antisymmetric), M = (N - 1) / 2.
inline long double DirectAmplitude(const std::vector<double>& taps, bool symmetric, double f) {
    const long double middle = (static_cast<long double>(taps.size()) - 1) / 2;
    long double sum = 0;
    for (std::size_t n = 0; n < taps.size(); ++n) {
        const long double angle = 2 * kPiLong * f * (static_cast<long double>(n) - middle);
        sum += taps[n] * (symmetric ? std::cos(angle) : std::sin(angle));
    }
    return sum;
}

struct DirectResponse {
    long double re = 0, im = 0;  // H(f) = sum of h[n] e^(-j 2 pi f n)
};

inline DirectResponse DirectH(const std::vector<double>& taps, double f) {
    DirectResponse h;
    for (std::size_t n = 0; n < taps.size(); ++n) {
        const long double angle = 2 * kPiLong * f * static_cast<long double>(n);
        h.re += taps[n] * std::cos(angle);
        h.im -= taps[n] * std::sin(angle);
    }
    return h;
}

}  // namespace zarni::analysis::testing
