#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "design/general_design.h"

namespace zarni::design {

// One local extremum of the weighted error E(f) = W(f) (D(f) - A(f)) of finished taps.
struct ErrorPeak {
    double frequency = 0.0;  // cycles per sample, inside or at an edge of its band
    double error = 0.0;      // E there, signed
    std::int32_t band = 0;   // index into the design's bands
};

// The weighted error of taps on the user's bands, between grid points as well as on them.
struct ContinuumError {
    bool measured = false;         // false: invalid design, taps shorter than N or above bounds
    double largest = 0.0;          // max |E| over every band, >= 0; NaN if any E is
    double frequency = 0.0;        // where largest lies, cycles per sample
    std::int32_t band = -1;        // the band it lies in
    double zeroFilterError = 0.0;  // max |W D|, the error of taps that are all 0
    std::vector<ErrorPeak> peaks;  // ascending in frequency: every local extremum of E
};

// Samples E on each band exactly as the user gave it, from its lower to its upper edge (both
// included, so a forced zero of the case, A(0) = 0 antisymmetric, A(0.5) = 0 for an even
// symmetric or an odd antisymmetric length, is measured and not left out as the design grid
// leaves it), at a quarter of the design grid's spacing. Each extremum of E among those samples
// is then refined on the continuum between its two neighbours, so a ripple that the samples
// straddle counts at its true height: by parabolas through ever closer points around its vertex
// until the vertex stands still to far below the rounding of E, or, where they do not converge
// inside the bracket, by a golden-section search. A band end where |E| grows towards it is an
// extremum as it is; where the parabola through it and its samples shows |E| largest at the end
// itself it keeps its sample, else it is searched so too. The peaks whose height may be the
// largest error within the rounding of E are searched by golden section from their samples, which
// samples that rounding densely, so the largest error is its value. Where the weight is divided
// by f, f = 0 has no value: a kDifferentiator band is measured from just above 0 (its error has a
// finite limit there), a kDialogDifferentiator band from one design spacing, where the dialog's
// grid starts it (its error grows as 1 / f towards 0 whatever the taps). O(N) per point, the same bits on every build
// and thread count. Never throws.
ContinuumError MeasureContinuumError(std::span<const double> taps, const GeneralDesign& design);

// The largest level L such that at least `count` of the peaks, in order of frequency, alternate in
// sign with |E| >= L: the level the taps alternate at, a lower bound of the best error any taps of
// the case reach (de la Vallee Poussin). 0 when fewer than `count` alternate at all.
// `alternations`, when given, receives how many alternate at L.
double AlternationLevel(std::span<const ErrorPeak> peaks, std::int32_t count,
                        std::int32_t* alternations = nullptr);

}  // namespace zarni::design
