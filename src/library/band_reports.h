#pragma once

#include <span>
#include <vector>

#include "design/general_design.h"
#include "zarni/zarni.h"

namespace zarni::library {

// The per-band report of taps in the engine's convention, edges and frequencies back in the unit
// of sampleRate; empty when the taps cannot be measured.
struct MeasuredBands {
    std::vector<BandReport> bands;
    double largestWeightedError = 0.0;  // NaN when bands is empty
};

MeasuredBands MeasureBands(std::span<const double> taps, const design::GeneralDesign& general,
                           double sampleRate);

}  // namespace zarni::library
