#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "design/design_settings.h"

namespace zarni::analysis {

// Length (number of taps, real) of the optimum equiripple low-pass filter with pass-band
// deviation passDeviation, stop-band deviation stopDeviation (both as amplitudes, below 1) and
// transition width transitionWidth (cycles per sample), by the formula of
//   O. Herrmann, L. R. Rabiner, D. S. K. Chan, "Practical design rules for optimum finite impulse
//   response low-pass digital filters", Bell System Technical Journal 52 (1973), 769-799:
//   N = D∞(δ1, δ2) / ΔF − f(δ1, δ2) ΔF + 1.
double HerrmannLength(double passDeviation, double stopDeviation, double transitionWidth);

// The same by the simpler formula of
//   J. F. Kaiser, "Nonrecursive digital filter design using the I0-sinh window function",
//   Proc. IEEE Int. Symp. Circuits and Systems (1974), 20-23:
//   N = (−20 log10 √(δ1 δ2) − 13) ÷ (14.6 ΔF) + 1.
double KaiserLength(double passDeviation, double stopDeviation, double transitionWidth);

struct LengthEstimate {
    std::int32_t length = 0;       // taps: the formula rounded up, then to the parity step's
    std::int32_t step = 1;         // lengths: 2 when the bands need odd (symmetric) or even
                                   // (antisymmetric) lengths because the last band passes
    double formulaLength = 0;      // the formula's value at the transition that set length
    std::int32_t transition = -1;  // that transition lies between bands transition and
                                   // transition + 1 (from 0); -1 for none
    std::string reason;            // one line saying how length came about
};

// The shortest length the bands of settings may need for figuresDb (one figure per band, as in
// figures.h): for every transition between two neighbouring bands of different desired values,
// the Herrmann-Rabiner-Chan length with the two bands' deviations relative to the step between
// their desired values, the deviation of the band with the larger |desired| taken as the pass
// band's; the longest of these. An antisymmetric design whose first
// band starts above 0 with a desired value other than 0 also passes through 0 there, where its
// amplitude turns into its mirror image: a transition of twice that width and twice the step.
// Empty, with the reason in refusal, for a band count outside 1 to 5, fewer figures than bands,
// or a figure that is not a positive finite number.
std::optional<LengthEstimate> EstimateLength(const design::DesignSettings& settings,
                                             std::span<const double> figuresDb,
                                             std::string* refusal = nullptr);

// The absolute deviation that the figure of band b allows: the pass-band deviation times |desired|
// for a pass band, the stop-band deviation for a stop band.
double AllowedDeviation(const design::DesignSettings& settings, std::span<const double> figuresDb,
                        int band);

}  // namespace zarni::analysis
