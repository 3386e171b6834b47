#pragma once

#include <cstddef>
#include <span>
#include <vector>

namespace zarni::analysis {

// Gains below 10^-20 (exact zeros included) are shown as this level, so every figure is finite.
inline constexpr double kGainFloorDb = -400.0;

struct ResponsePoint {
    double frequency = 0;  // cycles per sample, 0 to 0.5
    double gainDb = 0;     // 20 log10 |H(f)|, at least kGainFloorDb
    double phase = 0;      // arg H(f) in radians, -pi to pi
};

// The frequency response H(f) = sum of h[n] e^(-j 2 pi f n) of the taps h[0 .. N-1], taken apart
// about the middle M = (N - 1) / 2 as H(f) e^(j 2 pi f M) = C(f) - j S(f), with
//   C(f) = sum of h[n] cos(2 pi f (n - M)), the amplitude of a symmetric filter,
//   S(f) = sum of h[n] sin(2 pi f (n - M)), the amplitude of an antisymmetric one, with the sign
//          the design engine gives it.
// Both come from one cosine and one sine of pi f and a recurrence over the taps, so a frequency
// costs N steps; the cosine and sine are the engine's own, so every build gives the same bits.
class FrequencyResponse {
  public:
    explicit FrequencyResponse(std::span<const double> taps);

    double CosineAmplitude(double f) const;
    double SineAmplitude(double f) const;
    // C(f) when symmetric, else S(f).
    double Amplitude(double f, bool symmetric) const;
    ResponsePoint At(double f) const;

    const std::vector<double>& CosineTerms() const { return cosineTerms_; }
    const std::vector<double>& SineTerms() const { return sineTerms_; }

  private:
    std::size_t tapCount_ = 0;
    // C(f) = sum of cosineTerms_[j] cos(j pi f), S(f) = sum of sineTerms_[j] sin(j pi f),
    // j = 0 ... N - 1: a tap at distance n - M from the middle lands at j = |2 (n - M)|.
    std::vector<double> cosineTerms_;
    std::vector<double> sineTerms_;
};

// 20 log10 |amplitude|, at least kGainFloorDb.
double GainDb(double amplitude);

}  // namespace zarni::analysis
