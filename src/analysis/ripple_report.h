#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "design/design_settings.h"

namespace zarni::analysis {

// The report looks at every band on a grid this many times finer than the design grid.
inline constexpr std::int32_t kFinePointsPerStep = 16;

// What the taps achieve in one band, measured on the fine grid.
struct BandReport {
    double lower = 0;             // cycles per sample: the band as the design grid covers it (an
    double upper = 0;             // antisymmetric design starts one grid step above 0, an odd one
                                  // ends one step below 0.5, where its amplitude must vanish)
    double desired = 0;           // the band's desired amplitude
    double weight = 0;            // the band's weight as set (the differentiator divides it by f)
    bool passBand = false;        // desired value other than 0
    std::int64_t points = 0;      // fine grid points measured, edges included
    double largestGainDb = 0;     // 20 log10 of the largest |A|
    double smallestGainDb = 0;    // 20 log10 of the smallest |A|
    double rippleDb = 0;          // pass bands: largestGainDb - smallestGainDb, else 0
    double attenuationDb = 0;     // stop bands: -largestGainDb, else 0
    double largestDeviation = 0;  // largest |A - desired|, in amplitude
    double largestWeightedError = 0;  // largest |W(f) (desired - A)|
    double worstFrequency = 0;        // cycles per sample where that error lies
};

struct RippleReport {
    std::vector<BandReport> bands;
    double largestWeightedError = 0;  // over all bands; the engine's |delta| is its equiripple
                                      // level on the design grid
    double designGridStep = 0;        // cycles per sample, 0.5 / (R × gridDensity)
    double fineGridStep = 0;          // designGridStep / finePerStep
    std::int32_t finePerStep = kFinePointsPerStep;
};

// Measures the finished taps of a design made with settings (settings.order must equal the
// number of taps; the first bandCount bands are measured). The amplitude A(f) is that of the
// design's symmetry (filterType 1 symmetric, every other type antisymmetric), the weighted error
// W(f) (desired - A(f)) with W(f) = weight, divided by f for a differentiator (filterType 2) band
// whose desired value is above 0.0001, as the engine weights it. Empty, with the reason in
// refusal when given, for settings no design could have: no taps, a tap that is not finite, an
// order other than the tap count, a band count outside 1 to 5, a density below 1, edges outside 0
// to 0.5 or falling within a band, non-finite desired values or weights, finePerStep below
// kFinePointsPerStep, or a fine grid above 2^26 points per band.
std::optional<RippleReport> MeasureRipple(std::span<const double> taps,
                                          const design::DesignSettings& settings,
                                          std::string* refusal = nullptr,
                                          std::int32_t finePerStep = kFinePointsPerStep);

}  // namespace zarni::analysis
