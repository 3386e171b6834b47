#include "library/band_reports.h"

#include <limits>

#include "analysis/ripple_report.h"
#include "design/sample_rate_units.h"

namespace zarni::library {

MeasuredBands MeasureBands(std::span<const double> taps, const design::GeneralDesign& general,
                           double sampleRate) {
    MeasuredBands measured;
    measured.largestWeightedError = std::numeric_limits<double>::quiet_NaN();
    if (taps.empty()) {
        return measured;
    }
    const std::optional<analysis::RippleReport> report = analysis::MeasureRipple(taps, general);
    if (!report) {
        return measured;
    }
    for (const analysis::BandReport& band : report->bands) {
        BandReport out;
        out.lower = design::FractionToHertz(band.lower, sampleRate);
        out.upper = design::FractionToHertz(band.upper, sampleRate);
        out.desired = band.desired;
        out.weight = band.weight;
        out.passBand = band.passBand;
        out.largestGainDb = band.largestGainDb;
        out.smallestGainDb = band.smallestGainDb;
        out.rippleDb = band.rippleDb;
        out.attenuationDb = band.attenuationDb;
        out.largestDeviation = band.largestDeviation;
        out.largestWeightedError = band.largestWeightedError;
        out.worstFrequency = design::FractionToHertz(band.worstFrequency, sampleRate);
        measured.bands.push_back(out);
    }
    measured.largestWeightedError = report->largestWeightedError;
    return measured;
}

}  // namespace zarni::library
