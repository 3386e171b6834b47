#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "design/band_curve.h"

namespace zarni::design {

// How a band's desired value and weight vary with the frequency f (cycles per sample).
enum class BandForm : std::int32_t {
    kConstant = 0,          // D(f) = desired, W(f) = weight
    kDialogDifferentiator,  // D(f) = desired, W(f) = weight / f where desired > 0.0001
    kDifferentiator,        // D(f) = desired * f, W(f) = weight / f where desired > 0; a band
                            // whose desired value varies takes D and W as its curves give them
};

// One band of a general design.
struct GeneralBand {
    double lower = 0.0;    // cycles per sample, 0 <= lower < upper <= 0.5
    double upper = 0.0;    // cycles per sample
    double desired = 0.0;  // desired amplitude (slope for kDifferentiator), finite
    double weight = 1.0;   // weight of the error, finite and > 0
};

// Where set, the value across a band in place of its desired value or weight (BandValuesAt); the
// constant it replaces still meets its rule.
struct BandCurves {
    std::shared_ptr<const BandCurve> desired;
    std::shared_ptr<const BandCurve> weight;
};

// A linear-phase design beyond the dialog's limits: any band count, any first edge.
struct GeneralDesign {
    std::int32_t order = 0;  // N, number of taps, >= 1
    bool symmetric = true;   // symmetric impulse response; otherwise antisymmetric
    BandForm form = BandForm::kConstant;
    std::vector<GeneralBand> bands;   // ascending, not overlapping
    std::vector<BandCurves> curves;   // empty (every band constant) or one per band
    std::int32_t gridDensity = 16;    // grid points per approximating function, >= 2
    std::int32_t maxIterations = 50;  // most exchange iterations, >= 1
    bool continuous = true;           // the robust optimum on the continuum, else on its grid
};

}  // namespace zarni::design
