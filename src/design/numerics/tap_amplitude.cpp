#include "design/numerics/tap_amplitude.h"

#include <algorithm>

#include "design/numerics/clenshaw_kernel.h"
#include "design/numerics/cycle_sincos.h"

namespace zarni::design {

TapAmplitude::TapAmplitude(std::span<const double> taps, bool symmetric, std::span<double> storage)
    : symmetric_(symmetric), oddLength_(taps.size() % 2 != 0) {
    const std::size_t n = taps.size();
    const std::size_t half = n / 2;
    const bool odd = n % 2 != 0;
    // Pairs of taps at equal distance from the middle: sums for cosines, differences for sines.
    if (odd) {
        series_ = storage.first(symmetric ? half + 1 : half);
        if (symmetric) {
            series_[0] = taps[half];
            for (std::size_t k = 1; k <= half; ++k) {
                series_[k] = taps[half + k] + taps[half - k];
            }
            firstKind_ = true;
        } else {
            // sin(k t) = sin(t) U(k-1)(cos t).
            for (std::size_t k = 1; k <= half; ++k) {
                series_[k - 1] = taps[half + k] - taps[half - k];
            }
            firstStep_ = 0.0;
        }
    } else {
        series_ = storage.first(half);
        // cos((2k+1) t/2) = cos(t/2) V(k)(cos t), sin((2k+1) t/2) = sin(t/2) W(k)(cos t).
        for (std::size_t k = 0; k < half; ++k) {
            series_[k] = symmetric ? taps[half + k] + taps[half - 1 - k]
                                   : taps[half + k] - taps[half - 1 - k];
        }
        firstStep_ = symmetric ? -1.0 : 1.0;
    }
}

double TapAmplitude::Reduced(double x) const {
    const std::size_t count = series_.size();
    if (count == 0) {
        return 0.0;
    }
    double next = 0.0;   // b(k+1)
    double after = 0.0;  // b(k+2)
    for (std::size_t k = count - 1; k >= 1; --k) {
        const double b = series_[k] + 2.0 * x * next - after;
        after = next;
        next = b;
    }
    // Sum = a0 p0 + b1 p1 - b2 p0, with p0 = 1.
    const double p1 = firstKind_ ? x : 2.0 * x + firstStep_;
    return series_[0] + next * p1 - after;
}

void TapAmplitude::ReducedPoints(const double* x, double* out, std::size_t count) const {
    const AmplitudeSeries series{series_.data(), series_.size(), firstKind_, firstStep_,
                                 AmplitudeFactor::kOne};
    const ReducedKernel kernel = SelectedReducedKernel();
    std::size_t done = 0;
    for (; done + kAmplitudePoints <= count; done += kAmplitudePoints) {
        kernel(series, x + done, out + done);
    }
    if (done < count) {
        // The last call filled up with copies of its last point.
        double rest[kAmplitudePoints];
        double reduced[kAmplitudePoints];
        for (std::size_t j = 0; j < kAmplitudePoints; ++j) {
            rest[j] = x[std::min(done + j, count - 1)];
        }
        kernel(series, rest, reduced);
        std::copy(reduced, reduced + (count - done), out + done);
    }
}

void TapAmplitude::Evaluate(const double* freq, double* out, std::size_t count) const {
    constexpr double kHalf = 0.5;
    for (std::size_t first = 0; first < count; first += kBlock) {
        const std::size_t points = std::min(kBlock, count - first);
        double x[kBlock];
        double q[kBlock];
        for (std::size_t j = 0; j < points; ++j) {
            const double f = freq[first + j];
            const CycleSinCos whole = CycleSinCosOf(f);
            x[j] = whole.cos;
            if (oddLength_) {
                q[j] = symmetric_ ? 1.0 : whole.sin;
            } else {
                const CycleSinCos half = CycleSinCosOf(f * kHalf);
                q[j] = symmetric_ ? half.cos : half.sin;
            }
        }
        double reduced[kBlock];
        ReducedPoints(x, reduced, points);
        for (std::size_t j = 0; j < points; ++j) {
            out[first + j] = q[j] * reduced[j];
        }
    }
}

}  // namespace zarni::design
