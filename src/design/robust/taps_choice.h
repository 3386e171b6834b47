#pragma once

#include <span>

#include "design/robust/certificate.h"

namespace zarni::design {

// Weighted error of taps that still count as a design, in multiples of that of taps that are all
// 0: beyond it the taps meet no band better than no filter at all.
inline constexpr double kUsableErrorRatio = 10.0;

// Whether designed taps are a design at all: every tap a number, not all 0 where a band asks for
// a value, and, where measured, a largest weighted error that is a number no more than
// kUsableErrorRatio times that of taps that are all 0.
bool TapsUsable(std::span<const double> taps, const Certificate& measured);

// How the taps of one exchange measure, for choosing between two.
struct TapsMerit {
    bool designed = false;  // the exchange left taps
    bool level = false;     // they are level and their certificate passed
    double error = 0.0;     // their largest weighted error on the continuum (NaN loses)
};

// Whether a is kept over b: taps over none, level over not level, then the smaller error, a
// number over one that is not; b on a tie.
bool BetterTaps(const TapsMerit& a, const TapsMerit& b);

}  // namespace zarni::design
