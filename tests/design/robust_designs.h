#pragma once

#include <cstdint>
#include <vector>

#include "design/general_design.h"

namespace zarni::design::testing {

struct RobustExample {
    const char* name;
    GeneralDesign design;
};

// A low-pass with constant bands: pass band 0 ... pass, stop band stop ... 0.5 (cycles per sample).
GeneralDesign LowPass(std::int32_t order, double pass, double stop, std::int32_t density = 16);

// The low-pass with a transition of 3 / N from 0.2: the longest designs' benchmark.
GeneralDesign NarrowLowPass(std::int32_t order);

// Designs that the dialog's exchange fails and a good designer makes, up to 2047 taps.
std::vector<RobustExample> HardDesigns();

// Random multiband designs of 2 to 5 bands, 20 to 120 taps, transitions of 1.5 / N to 6 / N,
// from a fixed seed: the same list on every build.
std::vector<RobustExample> RandomDesigns(int count);

}  // namespace zarni::design::testing
