#pragma once

#include <optional>
#include <string>
#include <vector>

#include "analysis/freqz.h"
#include "analysis/ripple_report.h"

namespace zarni::analysis {

// The report as lines for a person, frequencies in Hz, one line per band and a last line with
// the largest weighted error measured, beside the engine's |delta| when it is given:
//   band 1  0.0 - 5000.0 Hz  desired 0  attenuation 43.21 dB  largest |A| 0.006909
//   band 2  9000.0 - 22050.0 Hz  desired 1  ripple 0.1198 dB  largest deviation 0.006909
//   weighted error: largest measured 0.006910, engine |delta| 0.006909
std::string FormatReport(const RippleReport& report, double sampleRate,
                         std::optional<double> engineDeviation = std::nullopt);

// One line per point: frequency in Hz, gain in dB, phase in radians, separated by blanks.
std::string FormatFreqz(const std::vector<FreqzPoint>& points);

}  // namespace zarni::analysis
