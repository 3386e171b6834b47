#include "design/robust_tap_amplitude.h"

#include <algorithm>

#include "design/math_constants.h"
#include "design/sincos.h"

namespace zarni::design {

namespace {

// Points that run through the recurrence side by side: a fixed count the compiler can spread over
// vector lanes, each lane doing one point's arithmetic in the written order.
constexpr std::int32_t kLanes = 16;

}  // namespace

RobustTapAmplitude::RobustTapAmplitude(std::span<const double> taps, bool symmetric)
    : symmetric_(symmetric), oddLength_(taps.size() % 2 != 0) {
    const std::size_t n = taps.size();
    const std::size_t half = n / 2;
    const double sign = symmetric ? 1.0 : -1.0;
    if (oddLength_) {
        // Tap half is the middle: phi_0 = 1 (cosines) or 0 (sines).
        series_.assign(half + 1, 0.0);
        series_[0] = symmetric ? taps[half] : 0.0;
        for (std::size_t k = 1; k <= half; ++k) {
            series_[k] = taps[half + k] + sign * taps[half - k];
        }
    } else {
        series_.assign(half, 0.0);
        for (std::size_t k = 0; k < half; ++k) {
            series_[k] = taps[half + k] + sign * taps[half - 1 - k];
        }
    }
}

void RobustTapAmplitude::Evaluate(const double* freq, double* out, std::int32_t count) const {
    const auto terms = static_cast<std::int32_t>(series_.size());
    for (std::int32_t first = 0; first < count; first += kLanes) {
        const std::int32_t lanes = std::min(kLanes, count - first);
        double x[kLanes];
        double twoX[kLanes];
        double b1[kLanes];  // b_(k+1)
        double b2[kLanes];  // b_(k+2)
        for (std::int32_t p = 0; p < kLanes; ++p) {
            x[p] = cos(kTwoPi * freq[first + std::min(p, lanes - 1)]);
            twoX[p] = x[p] + x[p];
            b1[p] = 0.0;
            b2[p] = 0.0;
        }
        // b_k = a_k + 2 x b_(k+1) - b_(k+2), down to b_1; b_0 is formed below.
        for (std::int32_t k = terms - 1; k >= 1; --k) {
            const double a = series_[k];
            for (std::int32_t p = 0; p < kLanes; ++p) {
                const double b = a + twoX[p] * b1[p] - b2[p];
                b2[p] = b1[p];
                b1[p] = b;
            }
        }
        for (std::int32_t p = 0; p < lanes; ++p) {
            const double f = freq[first + p];
            const double b0 = (terms > 0 ? series_[0] : 0.0) + twoX[p] * b1[p] - b2[p];
            // Sum = phi_0 b_0 + (phi_1 - 2 x phi_0) b_1.
            double a;
            if (symmetric_) {
                a = oddLength_ ? b0 - x[p] * b1[p] : cos(kPi * f) * (b0 - b1[p]);
            } else {
                a = oddLength_ ? sin(kTwoPi * f) * b1[p] : sin(kPi * f) * (b0 + b1[p]);
            }
            out[first + p] = a;
        }
    }
}

}  // namespace zarni::design
