#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "analysis/figures.h"
#include "analysis/length_estimate.h"
#include "analysis/ripple_report.h"
#include "design/design_settings.h"

namespace zarni::analysis {

// What one design of a trial length gives back: the order's taps, or no taps and the failure
// text the design showed.
struct TrialDesign {
    std::vector<double> taps;
    std::string failure;
};

// Designs the settings it is given (their order is the length under trial). The search calls it
// once per length; an exception that leaves it counts as a failed design with its what() text.
using DesignFunction = std::function<TrialDesign(const design::DesignSettings&)>;

inline constexpr std::int32_t kLongestSearchedLength = 2048;
inline constexpr std::int32_t kMostLengthTrials = 64;

struct LengthSearchLimits {
    std::int32_t longest = kLongestSearchedLength;  // taps; no longer length is designed
    std::int32_t maxTrials = kMostLengthTrials;     // designs at most
    // Weights w_b = (largest allowed deviation) ÷ (band b's allowed deviation), so that the
    // equiripple error meets every figure at once; otherwise the settings' weights stay.
    bool weightsFromFigures = true;
};

struct LengthTrial {
    std::int32_t length = 0;
    std::string failure;  // the design's failure text or the report's refusal, else empty
    std::vector<FigureCheck> checks;
    bool met = false;
};

struct LengthSearch {
    LengthEstimate estimate;
    bool met = false;                 // the design below meets every figure
    design::DesignSettings settings;  // as designed: order = length, weights as used
    std::int32_t length = 0;          // the shortest length that met, or the last one tried
    std::vector<double> taps;         // of that design; empty when it failed
    std::optional<RippleReport> report;
    std::vector<LengthTrial> trials;  // in the order they were designed
    std::string explanation;          // which length was chosen and why, or which figure failed
};

// The shortest length whose design meets every figure: estimates the length (EstimateLength),
// designs it and measures it (MeasureRipple); steps up by the estimate's step until a length
// meets every figure, then down from there while shorter lengths meet them too, until a few in a
// row miss (four when both parities are allowed, else two) or the shortest length of the
// symmetry is reached. A design that fails or has a pass band missed by far (MissedByFar) never
// meets. Stops early when the next length would exceed limits.longest or limits.maxTrials designs
// were made. Empty, with the reason in refusal, when the estimate refuses the settings or
// figures, or when no design function is given.
std::optional<LengthSearch> SearchLength(const design::DesignSettings& settings,
                                         std::span<const double> figuresDb,
                                         const DesignFunction& designFunction,
                                         const LengthSearchLimits& limits = {},
                                         std::string* refusal = nullptr);

}  // namespace zarni::analysis
