#pragma once

#include <cstdint>
#include <span>

namespace zarni::design {

// The amplitude of finished taps, reduced by the case factor Q(f): A(f) = Q(f) P(x) with
// x = cos(2 pi f) and P a series in the Chebyshev polynomials of the case (first kind for a
// symmetric odd length, third for symmetric even, second for antisymmetric odd, fourth for
// antisymmetric even), all of them p(k+1) = 2 x p(k) - p(k-1). P is what the exchange
// approximates on its grid, so the taps are measured where the exchange measured its interpolant,
// without dividing by a Q that vanishes at the ends.
class TapAmplitude {
  public:
    // taps[0 ... N - 1], N >= 1, of a symmetric or an antisymmetric design; the series is kept in
    // storage, which needs N / 2 + 1 elements and outlives the object.
    TapAmplitude(std::span<const double> taps, bool symmetric, std::span<double> storage);

    // Points Evaluate takes at a time: their recurrences are independent, so evaluating them side
    // by side hides the latency of each one without changing a bit.
    static constexpr std::size_t kBlock = 16;

    // P(x) by Clenshaw's recurrence, in decreasing order of the terms.
    double Reduced(double x) const;
    // out[j] = Reduced(x[j]) for j < count, the same bits, by the selected reduced kernel.
    void ReducedPoints(const double* x, double* out, std::size_t count) const;
    // out[p] = A(freq[p]) = Q(freq[p]) P(cos(2 pi freq[p])) for p < count, freq in cycles per
    // sample: the amplitude itself, each point's bits independent of how the points are grouped.
    // The cosines and sines are CycleSinCosOf's, to a few units in the last place: a measure.
    void Evaluate(const double* freq, double* out, std::size_t count) const;

  private:
    std::span<double> series_;  // coefficient of p(k), k = 0 ... K
    double firstStep_ = 0.0;    // p(1) = 2 x + firstStep_ (first kind: see Reduced)
    bool firstKind_ = false;    // p(1) = x
    bool symmetric_ = false;
    bool oddLength_ = false;
};

}  // namespace zarni::design
