#include "analysis/figures.h"

#include <cstdio>

#include "analysis/band_misses.h"
#include "analysis/portable_math.h"

namespace zarni::analysis {

namespace {

constexpr double kDecibelsPerDecade = 20.0;

}  // namespace

double PassDeviation(double rippleDb) {
    const double ratio = Exp10(rippleDb / kDecibelsPerDecade);
    return (ratio - 1.0) / (ratio + 1.0);
}

double StopDeviation(double attenuationDb) {
    return Exp10(-attenuationDb / kDecibelsPerDecade);
}

std::vector<FigureCheck> CheckFigures(const RippleReport& report,
                                      std::span<const double> figuresDb) {
    std::vector<FigureCheck> checks;
    for (std::size_t b = 0; b < report.bands.size() && b < figuresDb.size(); ++b) {
        const BandReport& band = report.bands[b];
        FigureCheck check;
        check.band = static_cast<std::int32_t>(b);
        check.passBand = band.passBand;
        check.requiredDb = figuresDb[b];
        if (band.passBand) {
            check.achievedDb = band.rippleDb;
            // A band whose gain falls to 0 has no ripple to speak of: it is no pass band.
            check.met = check.achievedDb <= check.requiredDb && !MissedByFar(band);
        } else {
            check.achievedDb = band.attenuationDb;
            check.met = check.achievedDb >= check.requiredDb;
        }
        checks.push_back(check);
    }
    return checks;
}

bool AllMet(const std::vector<FigureCheck>& checks) {
    for (const FigureCheck& check : checks) {
        if (!check.met) {
            return false;
        }
    }
    return true;
}

std::string DescribeCheck(const FigureCheck& check) {
    char text[160];
    if (check.passBand) {
        std::snprintf(text, sizeof(text), "band %d: ripple %.4g dB, %.4g dB allowed",
                      static_cast<int>(check.band + 1), check.achievedDb, check.requiredDb);
    } else {
        std::snprintf(text, sizeof(text), "band %d: attenuation %.2f dB, %.2f dB required",
                      static_cast<int>(check.band + 1), check.achievedDb, check.requiredDb);
    }
    return text;
}

}  // namespace zarni::analysis
