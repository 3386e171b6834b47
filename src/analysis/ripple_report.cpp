#include "analysis/ripple_report.h"

#include <algorithm>
#include <cmath>

#include "analysis/frequency_response.h"
#include "analysis/refusal.h"
#include "design/adjust_grid.h"
#include "design/design_settings.h"

namespace zarni::analysis {

namespace {

constexpr double kNyquist = 0.5;
constexpr double kLargestFinePoints = 67108864.0;  // 2^26 per band

bool Acceptable(std::span<const double> taps, const design::DesignSettings& s,
                std::int32_t finePerStep, std::string* refusal) {
    if (taps.empty()) {
        return Refuse(refusal, "no taps to measure");
    }
    if (s.order < 1 || static_cast<std::size_t>(s.order) != taps.size()) {
        return Refuse(refusal, "the order differs from the number of taps");
    }
    if (!std::all_of(taps.begin(), taps.end(), [](double t) { return std::isfinite(t); })) {
        return Refuse(refusal, "a tap is not finite");
    }
    if (s.bandCount < 1 || s.bandCount > design::kMaxBands) {
        return Refuse(refusal, "the band count lies outside 1 to 5");
    }
    if (s.gridDensity < 1) {
        return Refuse(refusal, "the grid density is below 1");
    }
    if (finePerStep < kFinePointsPerStep) {
        return Refuse(refusal, "the measuring grid is coarser than 16 points per grid step");
    }
    if (s.filterType != design::kFilterMultiband && s.order < 2) {
        return Refuse(refusal, "an antisymmetric design needs at least 2 taps");
    }
    for (int b = 0; b < s.bandCount; ++b) {
        const double lower = s.edges[2 * b];
        const double upper = s.edges[2 * b + 1];
        if (!(lower >= 0 && lower <= upper && upper <= kNyquist)) {
            return Refuse(refusal, "a band's edges lie outside 0 to 0.5 or in reverse order");
        }
        if (!std::isfinite(s.desired[b]) || !std::isfinite(s.weights[b])) {
            return Refuse(refusal, "a desired value or weight is not finite");
        }
    }
    return true;
}

}  // namespace

std::optional<RippleReport> MeasureRipple(std::span<const double> taps,
                                          const design::DesignSettings& settings,
                                          std::string* refusal, std::int32_t finePerStep) {
    if (!Acceptable(taps, settings, finePerStep, refusal)) {
        return std::nullopt;
    }
    const bool symmetric = settings.filterType == design::kFilterMultiband;
    const bool oddLength = settings.order % 2 != 0;
    const std::int64_t r = settings.order / 2 + (symmetric && oddLength ? 1 : 0);

    RippleReport report;
    report.finePerStep = finePerStep;
    report.designGridStep = kNyquist / static_cast<double>(r * settings.gridDensity);
    report.fineGridStep = report.designGridStep / finePerStep;
    if (kNyquist / report.fineGridStep > kLargestFinePoints) {
        Refuse(refusal, "the measuring grid would exceed 2^26 points per band");
        return std::nullopt;
    }

    const FrequencyResponse response(taps);
    for (int b = 0; b < settings.bandCount; ++b) {
        BandReport band;
        band.lower = settings.edges[2 * b];
        band.upper = settings.edges[2 * b + 1];
        // The design grid's own coverage: the amplitude of these cases vanishes at 0 (and at 0.5).
        if (!symmetric && b == 0) {
            band.lower = std::max(band.lower, report.designGridStep);
        }
        if (!symmetric && oddLength && b == settings.bandCount - 1) {
            band.upper = std::min(band.upper, kNyquist - report.designGridStep);
        }
        band.upper = std::max(band.upper, band.lower);
        band.desired = settings.desired[b];
        band.weight = settings.weights[b];
        band.passBand = band.desired != 0;
        const bool perFrequency = settings.filterType == design::kFilterDifferentiator &&
                                  band.desired > design::kDifferentiatorStopLevel;

        const auto steps =
            static_cast<std::int64_t>(std::ceil((band.upper - band.lower) / report.fineGridStep));
        double largest = 0;
        double smallest = HUGE_VAL;
        for (std::int64_t i = 0; i <= steps; ++i) {
            const double f =
                std::min(band.lower + static_cast<double>(i) * report.fineGridStep, band.upper);
            const double a = response.Amplitude(f, symmetric);
            const double magnitude = std::fabs(a);
            const double deviation = std::fabs(band.desired - a);
            const double weight = perFrequency ? band.weight / f : band.weight;
            const double weighted = std::fabs(weight * (band.desired - a));
            largest = std::max(largest, magnitude);
            smallest = std::min(smallest, magnitude);
            band.largestDeviation = std::max(band.largestDeviation, deviation);
            if (weighted > band.largestWeightedError) {
                band.largestWeightedError = weighted;
                band.worstFrequency = f;
            }
        }
        band.points = steps + 1;
        band.largestGainDb = GainDb(largest);
        band.smallestGainDb = GainDb(smallest);
        if (band.passBand) {
            band.rippleDb = band.largestGainDb - band.smallestGainDb;
        } else {
            band.attenuationDb = -band.largestGainDb;
        }
        report.largestWeightedError =
            std::max(report.largestWeightedError, band.largestWeightedError);
        report.bands.push_back(band);
    }
    return report;
}

}  // namespace zarni::analysis
