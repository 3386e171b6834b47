/*
 * Judges finished taps: TapsUsable rejects those that are no design at all, and BetterTaps ranks
 * two results by the first criterion in which they differ.
 */
#include "design/robust/taps_choice.h"

#include <algorithm>
#include <cmath>

namespace zarni::design {

bool TapsUsable(std::span<const double> taps, const Certificate& measured) {
    if (!std::all_of(taps.begin(), taps.end(), [](double h) { return std::isfinite(h); })) {
        return false;
    }
    const bool allZero = std::all_of(taps.begin(), taps.end(), [](double h) { return h == 0.0; });
    if (!measured.measured) {
        return !allZero;
    }
    if (allZero && measured.zeroFilterError > 0.0) {
        return false;
    }
    // An error that is not a number fails this comparison. With a zero-filter error of 0.5, errors
    // up to 5 pass.
    return measured.largestError <= kUsableErrorRatio * measured.zeroFilterError;
}

bool BetterTaps(const TapsMerit& a, const TapsMerit& b) {
    if (a.designed != b.designed) {
        return a.designed;
    }
    if (a.level != b.level) {
        return a.level;
    }
    if (std::isnan(b.error)) {
        return !std::isnan(a.error);
    }
    return a.error < b.error;
}

}  // namespace zarni::design
