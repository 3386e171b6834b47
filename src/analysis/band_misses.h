#pragma once

#include <string>
#include <vector>

#include "analysis/ripple_report.h"
#include "design/design_settings.h"

namespace zarni::analysis {

// A band the taps miss by far: a pass band whose largest deviation is as large as its desired
// value, to rounding (its gain falls to 0 or doubles), or a stop band with no attenuation (a gain
// of 1 or more).
struct BandMiss {
    int band = 0;      // counted from 0
    std::string what;  // "pass band 2 (6000 - 22050 Hz): largest deviation 1 of desired 1"
};

bool MissedByFar(const BandReport& band);

std::vector<BandMiss> FarMisses(const RippleReport& report, double sampleRate);

// Where a forced zero of the design's symmetry and length lies in a pass band, the line that
// names it and the change that removes it: a symmetric design of even length is zero at the
// Nyquist frequency; an antisymmetric one at 0, and at odd length at the Nyquist frequency too.
// Empty when no pass band holds a forced zero.
std::string StructuralCause(const design::DesignSettings& settings);

}  // namespace zarni::analysis
