#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace zarni::design {

// The amplitude of a linear-phase filter from its taps: with theta = 2 pi f and x = cos theta,
// A(f) = sum over k of a_k phi_k(theta), where a_k sums (symmetric) or subtracts (antisymmetric)
// the two taps k from the middle and phi_k is cos k theta (symmetric, odd N), cos (k + 1/2) theta
// (symmetric, even N), sin k theta (antisymmetric, odd N) or sin (k + 1/2) theta (antisymmetric,
// even N). Every phi obeys phi_(k+1) = 2 x phi_k - phi_(k-1), so one Clenshaw recurrence in x
// serves all four: O(N) per point, no sine or cosine per term. The sign convention is that of
// SampleImpulseResponse: the amplitude sampled at k / N gives back the taps.
class RobustTapAmplitude {
  public:
    // taps.size() is N >= 1.
    RobustTapAmplitude(std::span<const double> taps, bool symmetric);

    // out[p] = A(freq[p]) for p = 0 ... count - 1; each point alone, so the bits do not depend on
    // how the points are grouped.
    void Evaluate(const double* freq, double* out, std::int32_t count) const;

  private:
    std::vector<double> series_;  // a_k
    bool symmetric_;
    bool oddLength_;
};

}  // namespace zarni::design
