#include "analysis/band_misses.h"

#include <cmath>
#include <cstdio>

#include "design/sample_rate_units.h"

namespace zarni::analysis {

namespace {

// A gain that falls to 0 at a band's edge (a forced zero there) leaves a deviation a rounding
// short of the desired value: it counts as reaching it.
constexpr double kReachedShare = 1 - 1e-9;

}  // namespace

bool MissedByFar(const BandReport& band) {
    if (band.passBand) {
        return band.largestDeviation >= kReachedShare * std::fabs(band.desired);
    }
    return band.attenuationDb <= 0;
}

std::vector<BandMiss> FarMisses(const RippleReport& report, double sampleRate) {
    std::vector<BandMiss> misses;
    for (std::size_t b = 0; b < report.bands.size(); ++b) {
        const BandReport& band = report.bands[b];
        if (!MissedByFar(band)) {
            continue;
        }
        char text[200];
        const double lower = design::FractionToHertz(band.lower, sampleRate);
        const double upper = design::FractionToHertz(band.upper, sampleRate);
        if (band.passBand) {
            std::snprintf(text, sizeof(text),
                          "pass band %d (%.1f - %.1f Hz): largest deviation %.6g of desired %g",
                          static_cast<int>(b + 1), lower, upper, band.largestDeviation,
                          band.desired);
        } else {
            std::snprintf(text, sizeof(text),
                          "stop band %d (%.1f - %.1f Hz): no attenuation (largest |A| %.6g)",
                          static_cast<int>(b + 1), lower, upper, band.largestDeviation);
        }
        misses.push_back({static_cast<int>(b), text});
    }
    return misses;
}

std::string StructuralCause(const design::DesignSettings& settings) {
    const int bands = settings.bandCount;
    if (bands < 1 || bands > design::kMaxBands) {
        return {};
    }
    const bool symmetric = settings.filterType == design::kFilterMultiband;
    const bool odd = settings.order % 2 != 0;
    const int last = bands - 1;
    const bool firstPasses = settings.desired[0] != 0 && settings.edges[0] == 0;
    const bool lastPasses =
        settings.desired[last] != 0 && settings.edges[2 * last + 1] == design::kNyquistFraction;
    const int n = settings.order;
    // An odd antisymmetric design from 0 to Nyquist has both zeros: each is named, so that the
    // change for one does not leave the other to a second run.
    std::string causes;
    char text[300];
    const auto add = [&causes, &text]() {
        causes += (causes.empty() ? "" : "; ") + std::string(text);
    };
    if (symmetric && !odd && lastPasses) {
        std::snprintf(text, sizeof(text),
                      "a symmetric filter of even length (%d taps) is zero at the Nyquist "
                      "frequency, where pass band %d ends: use an odd length (--order %d)",
                      n, bands, n + 1);
        add();
    }
    if (!symmetric && firstPasses) {
        std::snprintf(text, sizeof(text),
                      "an antisymmetric design (differentiator or Hilbert transformer) is zero at "
                      "0 Hz, where pass band 1 starts: put a narrow stop band below it (--bands "
                      "%d, edges 0, a few Hz, then the pass band's lower edge)",
                      bands + 1);
        add();
    }
    if (!symmetric && odd && lastPasses) {
        std::snprintf(text, sizeof(text),
                      "an antisymmetric design of odd length (%d taps) is zero at the Nyquist "
                      "frequency, where pass band %d ends: use an even length (--order %d)",
                      n, bands, n + 1);
        add();
    }
    return causes;
}

}  // namespace zarni::analysis
