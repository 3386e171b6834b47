#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "analysis/ripple_report.h"

namespace zarni::analysis {

// A ripple figure is given for each band: for a pass band (desired value other than 0) the
// allowed peak-to-peak ripple in dB, for a stop band the required attenuation in dB.

// The deviation δ of an amplitude 1 ± δ whose peak-to-peak ripple is rippleDb:
// (1 + δ) ÷ (1 − δ) = 10^(rippleDb / 20).
double PassDeviation(double rippleDb);
// The largest amplitude of a band attenuated by attenuationDb: 10^(−attenuationDb / 20).
double StopDeviation(double attenuationDb);

struct FigureCheck {
    std::int32_t band = 0;  // counted from 0
    bool passBand = false;
    double requiredDb = 0;  // the figure: allowed ripple or required attenuation
    double achievedDb = 0;  // the report's ripple or attenuation
    bool met = false;
};

// One check per band of the report that has a figure.
std::vector<FigureCheck> CheckFigures(const RippleReport& report,
                                      std::span<const double> figuresDb);

bool AllMet(const std::vector<FigureCheck>& checks);

// "band 2: attenuation 57.31 dB, 60.00 dB required" or "band 1: ripple 0.1234 dB, 0.1 dB
// allowed", bands counted from 1.
std::string DescribeCheck(const FigureCheck& check);

}  // namespace zarni::analysis
