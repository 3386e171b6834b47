#include "analysis/frequency_response.h"

#include <cmath>

#include "analysis/portable_math.h"
#include "design/numerics/math_constants.h"
#include "design/numerics/sincos.h"

namespace zarni::analysis {

namespace {

constexpr double kGainFloor = 1e-20;  // 10^(kGainFloorDb / 20)
constexpr double kDecibelsPerDecade = 20.0;

// sum of terms[j] × cos(j θ) for j = 0 ... size - 1, by Clenshaw's recurrence.
double CosineSeries(const std::vector<double>& terms, double cosTheta) {
    double next = 0;       // b[j + 1]
    double afterNext = 0;  // b[j + 2]
    for (std::size_t j = terms.size(); j-- > 1;) {
        const double b = terms[j] + 2.0 * cosTheta * next - afterNext;
        afterNext = next;
        next = b;
    }
    return terms.empty() ? 0.0 : terms[0] + next * cosTheta - afterNext;
}

// sum of terms[j] × sin(j θ) for j = 1 ... size - 1, by Clenshaw's recurrence.
double SineSeries(const std::vector<double>& terms, double cosTheta, double sinTheta) {
    double next = 0;
    double afterNext = 0;
    for (std::size_t j = terms.size(); j-- > 1;) {
        const double b = terms[j] + 2.0 * cosTheta * next - afterNext;
        afterNext = next;
        next = b;
    }
    return next * sinTheta;
}

}  // namespace

FrequencyResponse::FrequencyResponse(std::span<const double> taps)
    : tapCount_(taps.size()), cosineTerms_(taps.size(), 0.0), sineTerms_(taps.size(), 0.0) {
    const std::size_t last = taps.size() == 0 ? 0 : taps.size() - 1;
    for (std::size_t n = 0; n < taps.size(); ++n) {
        // 2 (n - M) = 2n - (N - 1), kept in integers.
        const bool aboveMiddle = 2 * n > last;
        const std::size_t j = aboveMiddle ? 2 * n - last : last - 2 * n;
        cosineTerms_[j] += taps[n];
        if (j != 0) {
            sineTerms_[j] += aboveMiddle ? taps[n] : -taps[n];
        }
    }
}

double FrequencyResponse::CosineAmplitude(double f) const {
    return CosineSeries(cosineTerms_, design::cos(design::kPi * f));
}

double FrequencyResponse::SineAmplitude(double f) const {
    const double theta = design::kPi * f;
    return SineSeries(sineTerms_, design::cos(theta), design::sin(theta));
}

double FrequencyResponse::Amplitude(double f, bool symmetric) const {
    return symmetric ? CosineAmplitude(f) : SineAmplitude(f);
}

ResponsePoint FrequencyResponse::At(double f) const {
    const double theta = design::kPi * f;
    const double c = design::cos(theta);
    const double s = design::sin(theta);
    const double even = CosineSeries(cosineTerms_, c);
    const double odd = SineSeries(sineTerms_, c, s);
    ResponsePoint point;
    point.frequency = f;
    const double magnitude = std::sqrt(even * even + odd * odd);
    point.gainDb = GainDb(magnitude);
    // arg H = arg(C - jS) - 2 pi f M, brought back into -pi ... pi.
    const double middle = tapCount_ == 0 ? 0.0 : (static_cast<double>(tapCount_) - 1.0) / 2.0;
    double phase = Atan2(-odd, even) - design::kTwoPi * f * middle;
    phase -= design::kTwoPi * std::nearbyint(phase / design::kTwoPi);
    if (phase <= -design::kPi) {
        phase += design::kTwoPi;
    } else if (phase > design::kPi) {
        phase -= design::kTwoPi;
    }
    point.phase = phase;
    return point;
}

double GainDb(double amplitude) {
    const double magnitude = std::fabs(amplitude);
    if (!(magnitude >= kGainFloor)) {
        return std::isnan(magnitude) ? magnitude : kGainFloorDb;
    }
    return kDecibelsPerDecade * Log10(magnitude);
}

}  // namespace zarni::analysis
