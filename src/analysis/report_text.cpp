#include "analysis/report_text.h"

#include <cstdio>

#include "design/sample_rate_units.h"

namespace zarni::analysis {

std::string FormatReport(const RippleReport& report, double sampleRate,
                         std::optional<double> engineDeviation) {
    std::string text;
    char line[256];
    int number = 1;
    for (const BandReport& band : report.bands) {
        const int written =
            std::snprintf(line, sizeof(line), "band %d  %.1f - %.1f Hz  desired %g  ", number++,
                          design::FractionToHertz(band.lower, sampleRate),
                          design::FractionToHertz(band.upper, sampleRate), band.desired);
        text.append(line, static_cast<std::size_t>(written > 0 ? written : 0));
        if (band.passBand && band.gainVanishes) {
            // A gain of 0 somewhere: no ripple figure describes that band.
            std::snprintf(line, sizeof(line),
                          "no pass band: the gain falls to 0  largest "
                          "deviation %.6g\n",
                          band.largestDeviation);
        } else if (band.passBand) {
            std::snprintf(line, sizeof(line), "ripple %.4g dB  largest deviation %.6g\n",
                          band.rippleDb, band.largestDeviation);
        } else {
            std::snprintf(line, sizeof(line), "attenuation %.2f dB  largest |A| %.6g\n",
                          band.attenuationDb, band.largestDeviation);
        }
        text += line;
    }
    if (engineDeviation) {
        std::snprintf(line, sizeof(line),
                      "weighted error: largest measured %.6g, engine |delta| %.6g\n",
                      report.largestWeightedError, *engineDeviation);
    } else {
        std::snprintf(line, sizeof(line), "weighted error: largest measured %.6g\n",
                      report.largestWeightedError);
    }
    text += line;
    return text;
}

std::string FormatFreqz(const std::vector<FreqzPoint>& points) {
    std::string text;
    char line[96];
    for (const FreqzPoint& point : points) {
        std::snprintf(line, sizeof(line), "%.6f %.6f %.6f\n", point.frequencyHz, point.gainDb,
                      point.phase);
        text += line;
    }
    return text;
}

}  // namespace zarni::analysis
