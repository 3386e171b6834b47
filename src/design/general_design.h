#pragma once

#include <cstdint>
#include <vector>

namespace zarni::design {

// How a band's desired value and weight vary with the frequency f (cycles per sample).
enum class BandForm : std::int32_t {
    kConstant = 0,          // D(f) = desired, W(f) = weight
    kDialogDifferentiator,  // D(f) = desired, W(f) = weight / f where desired > 0.0001
    kDifferentiator,        // D(f) = desired * f, W(f) = weight / f where desired > 0
};

// One band of a general design.
struct GeneralBand {
    double lower = 0.0;    // cycles per sample, 0 <= lower < upper <= 0.5
    double upper = 0.0;    // cycles per sample
    double desired = 0.0;  // desired amplitude (slope for kDifferentiator), finite
    double weight = 1.0;   // weight of the error, finite and > 0
};

// A linear-phase design beyond the dialog's limits: any band count, any first edge.
struct GeneralDesign {
    std::int32_t order = 0;  // N, number of taps, >= 1
    bool symmetric = true;   // symmetric impulse response; otherwise antisymmetric
    BandForm form = BandForm::kConstant;
    std::vector<GeneralBand> bands;   // ascending, not overlapping
    std::int32_t gridDensity = 16;    // grid points per approximating function, >= 2
    std::int32_t maxIterations = 50;  // most exchange iterations, >= 1
};

}  // namespace zarni::design
