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
    double largestError = 0.0;      // max |E| over the certificate grid, >= 0 (NaN if any E is)
    std::int32_t alternations = 0;  // points alternating in sign with |E| >= (1 - tol) |delta|
    double deviation = 0.0;         // |delta| the taps were checked against, >= 0
};

// Evaluates the weighted error of the amplitude of the taps themselves on a grid four times finer
// than the design grid (per band from its lower to its upper edge, both included; the edges of an
// antisymmetric or differentiator design raised and lowered as the robust grid does). Passes when
// max |E| <= (1 + tolerance) |deviation| and at least R + 1 points alternate in sign with |E| >=
// (1 - tolerance) |deviation| (at a ripple's largest point, |E| of the parabola's peak through it
// and its neighbours, which a narrow band's few points may straddle), or when max |E| <= kExactFit
// max |W D|. The amplitude is a Clenshaw sum in cos 2 pi f per point, so the cost is O(N) per
// point; the same bits on every build and thread count. An invalid design (RobustDesignValid), taps
// shorter than N or a grid above the robust path's bounds give a certificate that does not pass.
// Never throws.
Certificate CertifyTaps(std::span<const double> taps, const GeneralDesign& design, double deviation,
                        double tolerance = kCertificateTolerance);

}  // namespace zarni::design
