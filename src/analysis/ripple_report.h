#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "design/design_settings.h"
#include "design/general_design.h"

namespace zarni::analysis {

// The report looks at every band on a grid this many times finer than the design grid.
inline constexpr std::int32_t kFinePointsPerStep = 16;

// A pass band's gain below this fraction of the desired value is the round-off of a zero.
inline constexpr double kVanishingGain = 1e-10;

// What the taps achieve in one band, measured on the fine grid.
struct BandReport {
    double lower = 0;             // cycles per sample: the band as the design grid covers it (an
    double upper = 0;             // antisymmetric design starts one grid step above 0, an odd one
                                  // ends one step below 0.5, where its amplitude must vanish)
    double desired = 0;           // the band's desired amplitude; of a curve, D at worstFrequency
    double weight = 0;            // the band's weight as set (the differentiator divides it by f);
                                  // of a curve, W at worstFrequency
    bool passBand = false;        // desired value other than 0 (of a curve: somewhere)
    std::int64_t points = 0;      // fine grid points measured, edges included
    double largestGainDb = 0;     // 20 log10 of the largest |A| (a kDifferentiator pass band or a
    double smallestGainDb = 0;    // desired curve: of |A / D(f)| where D(f) is not 0, the gain
                                  // against the slope or the curve); of the smallest
    double rippleDb = 0;          // pass bands: largestGainDb - smallestGainDb, else 0
    double attenuationDb = 0;     // stop bands: -largestGainDb, else 0
    double largestDeviation = 0;  // largest |A - D(f)|, in amplitude
    double largestWeightedError = 0;  // largest |W(f) (desired - A)|
    double worstFrequency = 0;        // cycles per sample where that error lies
    // Pass bands: the gain falls to 0 somewhere (below kVanishingGain of the desired value, or
    // the amplitude changes its sign in the band), so that no ripple figure describes the band.
    bool gainVanishes = false;
};

struct RippleReport {
    std::vector<BandReport> bands;
    double largestWeightedError = 0;  // over all bands; the engine's |delta| is its equiripple
                                      // level on the design grid
    double designGridStep = 0;        // cycles per sample, 0.5 / (R × gridDensity)
    double fineGridStep = 0;          // designGridStep / finePerStep
    std::int32_t finePerStep = kFinePointsPerStep;
};

// Measures the finished taps of a design (design.order must equal the number of taps) on a grid
// finePerStep times finer than its design grid, band by band, edges included. The amplitude A(f)
// is that of the design's symmetry; D(f) and W(f) are those of the band form and its curves
// (design::BandValuesAt); the weighted error is W(f) (D(f) - A(f)). The first band starts no lower
// than one grid step above 0 for an antisymmetric design, and the last ends one step below 0.5 for
// an odd antisymmetric one, as the design grid covers them; a band narrower than that move is
// measured at the one edge it keeps, never outside itself. Empty, with the reason in refusal when
// given, for designs no exchange could have made: no taps, a tap that is not finite, an order other
// than the tap count, no band, a density below 1, bands outside 0 to 0.5, in reverse order or
// overlapping, non-finite desired values or weights, an antisymmetric design of one tap,
// finePerStep below kFinePointsPerStep, or a fine grid above 2^26 points from 0 to 0.5.
std::optional<RippleReport> MeasureRipple(std::span<const double> taps,
                                          const design::GeneralDesign& design,
                                          std::string* refusal = nullptr,
                                          std::int32_t finePerStep = kFinePointsPerStep);

// The same for the dialog's settings (the first bandCount bands; filterType 1 symmetric, every
// other antisymmetric, 2 with the dialog's differentiator weighting). Also empty for a band count
// outside 1 to 5.
std::optional<RippleReport> MeasureRipple(std::span<const double> taps,
                                          const design::DesignSettings& settings,
                                          std::string* refusal = nullptr,
                                          std::int32_t finePerStep = kFinePointsPerStep);

}  // namespace zarni::analysis
