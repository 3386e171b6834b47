#include "design/numerics/clenshaw_kernel.h"

#include "design/numerics/cycle_sincos.h"
#include "design/numerics/error_path.h"

namespace zarni::design {

AmplitudeSeries AmplitudeSeriesOf(const double* storage, std::size_t taps, bool symmetric) {
    const std::size_t half = taps / 2;
    if (taps % 2 != 0) {
        return symmetric ? AmplitudeSeries{storage, half + 1, true, 0.0, AmplitudeFactor::kOne}
                         : AmplitudeSeries{storage, half, false, 0.0, AmplitudeFactor::kSinWhole};
    }
    return symmetric ? AmplitudeSeries{storage, half, false, -1.0, AmplitudeFactor::kCosHalf}
                     : AmplitudeSeries{storage, half, false, 1.0, AmplitudeFactor::kSinHalf};
}

void ReducedScalar(const AmplitudeSeries& s, const double* x, double* out) {
    if (s.terms == 0) {
        for (std::size_t j = 0; j < kAmplitudePoints; ++j) {
            out[j] = 0.0;
        }
        return;
    }
    // The points' recurrences side by side, step by step, so that they overlap.
    double next[kAmplitudePoints] = {};
    double after[kAmplitudePoints] = {};
    for (std::size_t k = s.terms - 1; k >= 1; --k) {
        const double a = s.series[k];
        for (std::size_t j = 0; j < kAmplitudePoints; ++j) {
            const double b = a + 2.0 * x[j] * next[j] - after[j];
            after[j] = next[j];
            next[j] = b;
        }
    }
    for (std::size_t j = 0; j < kAmplitudePoints; ++j) {
        const double p1 = s.firstKind ? x[j] : 2.0 * x[j] + s.firstStep;
        out[j] = s.series[0] + next[j] * p1 - after[j];
    }
}

ReducedKernel SelectedReducedKernel() {
    switch (SelectedErrorPath()) {
        case ErrorPath::kScalar:
        case ErrorPath::kSse2:
            return ReducedScalar;
        case ErrorPath::kAvx2:
        case ErrorPath::kAvx512:
            return ReducedAvx2;
    }
    return ReducedScalar;
}

void AmplitudeScalar(const AmplitudeSeries& s, const double* freq, double* out) {
    constexpr double kHalf = 0.5;
    double x[kAmplitudePoints];
    double q[kAmplitudePoints];
    for (std::size_t j = 0; j < kAmplitudePoints; ++j) {
        const CycleSinCos whole = CycleSinCosOf(freq[j]);
        x[j] = whole.cos;
        switch (s.factor) {
            case AmplitudeFactor::kOne:
                q[j] = 1.0;
                break;
            case AmplitudeFactor::kSinWhole:
                q[j] = whole.sin;
                break;
            case AmplitudeFactor::kCosHalf:
                q[j] = CycleSinCosOf(freq[j] * kHalf).cos;
                break;
            case AmplitudeFactor::kSinHalf:
                q[j] = CycleSinCosOf(freq[j] * kHalf).sin;
                break;
        }
    }
    double reduced[kAmplitudePoints];
    ReducedScalar(s, x, reduced);
    for (std::size_t j = 0; j < kAmplitudePoints; ++j) {
        out[j] = q[j] * reduced[j];
    }
}

AmplitudeKernel SelectedAmplitudeKernel() {
    switch (SelectedErrorPath()) {
        case ErrorPath::kScalar:
        case ErrorPath::kSse2:
            return AmplitudeScalar;
        case ErrorPath::kAvx2:
        case ErrorPath::kAvx512:
            return AmplitudeAvx2;
    }
    return AmplitudeScalar;
}

}  // namespace zarni::design
