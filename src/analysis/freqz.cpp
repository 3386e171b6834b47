#include "analysis/freqz.h"

#include <cmath>

#include "analysis/frequency_response.h"
#include "design/sample_rate_units.h"

namespace zarni::analysis {

std::optional<std::vector<FreqzPoint>> Freqz(std::span<const double> taps, std::int32_t points,
                                             double sampleRate) {
    if (taps.empty() || points < 1 || points > kMostFreqzPoints ||
        !(std::isfinite(sampleRate) && sampleRate > 0)) {
        return std::nullopt;
    }
    const FrequencyResponse response(taps);
    std::vector<FreqzPoint> result(static_cast<std::size_t>(points));
    const double intervals = points > 1 ? points - 1 : 1;
    for (std::int32_t k = 0; k < points; ++k) {
        const double f = design::kNyquistFraction * k / intervals;
        const ResponsePoint at = response.At(f);
        FreqzPoint& point = result[static_cast<std::size_t>(k)];
        point.frequencyHz = design::FractionToHertz(f, sampleRate);
        point.gainDb = at.gainDb;
        point.phase = at.phase;
    }
    return result;
}

}  // namespace zarni::analysis
