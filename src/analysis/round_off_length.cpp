#include "analysis/round_off_length.h"

#include <cmath>
#include <vector>

#include "analysis/length_estimate.h"

namespace zarni::analysis {

std::optional<std::int32_t> RoundOffLength(const design::DesignSettings& settings) {
    if (settings.bandCount < 1 || settings.bandCount > design::kMaxBands) {
        return std::nullopt;
    }
    const double rippleDb =
        20.0 * std::log10((1.0 + kRoundOffDeviation) / (1.0 - kRoundOffDeviation));
    const double attenuationDb = -20.0 * std::log10(kRoundOffDeviation);
    std::vector<double> figures;
    for (std::int32_t b = 0; b < settings.bandCount; ++b) {
        figures.push_back(settings.desired[b] != 0.0 ? rippleDb : attenuationDb);
    }
    const std::optional<LengthEstimate> estimate = EstimateLength(settings, figures);
    if (!estimate || estimate->transition < 0) {
        return std::nullopt;
    }
    return estimate->length;
}

}  // namespace zarni::analysis
