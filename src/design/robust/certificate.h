#pragma once

#include <cstdint>
#include <span>

#include "design/general_design.h"

namespace zarni::design {

// Relative margin of the certificate. A grid four times finer than the design's finds the error
// next to a transition edge up to about 2 % above the level of the design grid (4095 and 8191
// taps); 5 % leaves room for that and still refuses a design that is not equiripple.
inline constexpr double kCertificateTolerance = 0.05;

// An error this small relative to that of the zero filter (max |W D|) is round-off: the design is
// met, and nothing is left to alternate.
inline constexpr double kExactFit = 1e-12;

// Whether taps are the equiripple design they claim, judged from the taps alone.
struct Certificate {
    bool passed = false;
    bool measured = false;  // the error was measured (a valid design within the bounds)
    double largestError =
        0.0;             // max |E| on the continuum of the user's bands, >= 0 (NaN if any E is)
    double level = 0.0;  // the level at least R + 1 peaks of E alternate at, >= 0
    std::int32_t alternations = 0;  // peaks alternating in sign with |E| >= level
    double deviation = 0.0;         // |delta| the taps were checked against, >= 0
    double zeroFilterError = 0.0;   // max |W D|, the error of taps that are all 0
};

// Measures the weighted error of the taps themselves on the user's bands, between grid points as
// well (MeasureContinuumError: forced zeros of the case included). Passes when the largest error
// is within tolerance of the level at which R + 1 peaks of the error alternate in sign
// (AlternationLevel), so the taps are within tolerance of the best any taps of the case reach,
// and within tolerance of |deviation|, the level the exchange claims, on either side; or when max
// |E| <= kExactFit max |W D|. The same bits on every build and thread count. An invalid design
// (RobustDesignValid), taps shorter than N or a measure above the robust path's bounds give a
// certificate that does not pass. Never throws.
Certificate CertifyTaps(std::span<const double> taps, const GeneralDesign& design, double deviation,
                        double tolerance = kCertificateTolerance);

}  // namespace zarni::design
