#include "analysis/ripple_report.h"

#include <algorithm>
#include <cmath>

#include "analysis/frequency_response.h"
#include "analysis/lattice_amplitude.h"
#include "analysis/refusal.h"
#include "design/band_points.h"
#include "design/band_values.h"
#include "design/design_settings.h"
#include "design/sample_rate_units.h"

namespace zarni::analysis {

namespace {

constexpr std::int64_t kLargestFinePoints = 1 << 26;  // from 0 to the Nyquist frequency

bool AcceptableDesign(std::span<const double> taps, const design::GeneralDesign& d,
                      std::int32_t finePerStep, std::string* refusal) {
    if (taps.empty()) {
        return Refuse(refusal, "no taps to measure");
    }
    if (d.order < 1 || static_cast<std::size_t>(d.order) != taps.size()) {
        return Refuse(refusal, "the order differs from the number of taps");
    }
    if (!std::all_of(taps.begin(), taps.end(), [](double t) { return std::isfinite(t); })) {
        return Refuse(refusal, "a tap is not finite");
    }
    if (d.bands.empty()) {
        return Refuse(refusal, "no band to measure");
    }
    if (!design::CurvesValid(d)) {
        return Refuse(refusal, "a desired or weight curve cannot be evaluated");
    }
    if (d.gridDensity < 1) {
        return Refuse(refusal, "the grid density is below 1");
    }
    if (finePerStep < kFinePointsPerStep) {
        return Refuse(refusal, "the measuring grid is coarser than 16 points per grid step");
    }
    if (!d.symmetric && d.order < 2) {
        return Refuse(refusal, "an antisymmetric design needs at least 2 taps");
    }
    double previousUpper = 0;
    for (const design::GeneralBand& band : d.bands) {
        if (!(band.lower >= previousUpper && band.lower <= band.upper &&
              band.upper <= design::kNyquistFraction)) {
            return Refuse(refusal,
                          "a band's edges lie outside 0 to 0.5, in reverse order or overlap");
        }
        if (!std::isfinite(band.desired) || !std::isfinite(band.weight)) {
            return Refuse(refusal, "a desired value or weight is not finite");
        }
        previousUpper = band.upper;
    }
    return true;
}

// The running figures of one band.
struct Extremes {
    double largest = 0;
    double smallest = HUGE_VAL;
    double deviation = 0;
    double weighted = 0;
    double smallestRatio = HUGE_VAL;  // of A / D(f) where D(f) is not 0, signed
    double largestRatio = -HUGE_VAL;
    std::int64_t worst = -1;  // the point of the largest weighted error; the first of equals
};

}  // namespace

std::optional<RippleReport> MeasureRipple(std::span<const double> taps,
                                          const design::GeneralDesign& design, std::string* refusal,
                                          std::int32_t finePerStep) {
    if (!AcceptableDesign(taps, design, finePerStep, refusal)) {
        return std::nullopt;
    }
    const bool symmetric = design.symmetric;
    const bool oddLength = design.order % 2 != 0;
    const std::int32_t r = design.order / 2 + (symmetric && oddLength ? 1 : 0);
    // Fine points from 0 to the Nyquist frequency, in double first: the product may not fit.
    if (static_cast<double>(r) * design.gridDensity * finePerStep >
        static_cast<double>(kLargestFinePoints)) {
        Refuse(refusal, "the measuring grid would exceed 2^26 points per band");
        return std::nullopt;
    }
    const std::int64_t perCycle = 2 * std::int64_t{r} * design.gridDensity * finePerStep;

    RippleReport report;
    report.finePerStep = finePerStep;
    report.designGridStep = design::GridSpacing(r, design.gridDensity);
    report.fineGridStep = report.designGridStep / finePerStep;

    const FrequencyResponse response(taps);
    double widths = 0;
    for (const design::GeneralBand& band : design.bands) {
        widths += band.upper - band.lower;
    }
    LatticeSweep sweep(response, symmetric, perCycle,
                       static_cast<std::int64_t>(widths * static_cast<double>(perCycle)));
    const std::size_t bandCount = design.bands.size();
    for (std::size_t b = 0; b < bandCount; ++b) {
        const design::GeneralBand& given = design.bands[b];
        BandReport band;
        band.lower = given.lower;
        band.upper = given.upper;
        // The design grid's own coverage: the amplitude of these cases vanishes at 0 (and at 0.5).
        if (b == 0) {
            band.lower = design::RaisedFirstEdge(band.lower, report.designGridStep, symmetric);
        }
        if (!symmetric && oddLength && b == bandCount - 1) {
            band.upper = std::min(band.upper, design::kNyquistFraction - report.designGridStep);
        }
        // A band narrower than the moves is measured at its one edge the grid keeps, never
        // outside the band.
        if (band.lower > given.upper) {
            band.lower = given.upper;
        }
        if (band.upper < given.lower) {
            band.upper = given.lower;
        }
        band.upper = std::max(band.upper, band.lower);
        band.desired = given.desired;
        band.weight = given.weight;
        const bool varies = design::CurvesOf(design, b).desired != nullptr;
        band.passBand = varies || band.desired != 0;
        const bool slope = design.form == design::BandForm::kDifferentiator && !varies;
        // Against a slope or a curve the gain is that of A / D(f), where D(f) is not 0.
        const bool relative = (slope && band.passBand) || varies;
        bool anyTarget = false;

        const auto steps =
            static_cast<std::int64_t>(std::ceil((band.upper - band.lower) / report.fineGridStep));
        const double step = report.fineGridStep;
        Extremes e;
        const auto take = [&](std::int64_t first, std::int64_t stride,
                              std::span<const double> values) {
            std::int64_t i = first;
            for (const double a : values) {
                const double f = std::min(band.lower + static_cast<double>(i) * step, band.upper);
                const design::BandValues v = design::BandValuesAt(design, b, f);
                const double target = v.desired;
                const double weight = v.weight;
                const double magnitude =
                    relative && target != 0 ? std::fabs(a / target) : std::fabs(a);
                anyTarget = anyTarget || target != 0;
                const double weighted = std::fabs(weight * (target - a));
                e.largest = std::max(e.largest, magnitude);
                e.smallest = std::min(e.smallest, magnitude);
                e.deviation = std::max(e.deviation, std::fabs(target - a));
                if (target != 0) {
                    e.smallestRatio = std::min(e.smallestRatio, a / target);
                    e.largestRatio = std::max(e.largestRatio, a / target);
                }
                if (weighted > e.weighted || (weighted == e.weighted && e.worst > i)) {
                    e.weighted = weighted;
                    e.worst = i;
                }
                i += stride;
            }
        };
        sweep.Sweep(band.lower, step, steps, take);
        const double last = std::min(band.lower + static_cast<double>(steps) * step, band.upper);
        const double lastValue = response.Amplitude(last, symmetric);
        take(steps, 1, std::span<const double>(&lastValue, 1));

        band.points = steps + 1;
        if (varies) {
            band.passBand = anyTarget;
        }
        band.largestGainDb = GainDb(e.largest);
        band.smallestGainDb = GainDb(e.smallest);
        band.largestDeviation = e.deviation;
        band.largestWeightedError = e.weighted;
        band.worstFrequency =
            e.worst < 0 ? 0.0
                        : std::min(band.lower + static_cast<double>(e.worst) * step, band.upper);
        if (design::BandVaries(design, b)) {
            const design::BandValues at = design::BandValuesAt(design, b, band.worstFrequency);
            band.desired = at.desired;
            band.weight = at.weight;
        }
        if (band.passBand) {
            band.rippleDb = band.largestGainDb - band.smallestGainDb;
            // A sign change passes through 0 between two points; a band of the opposite sign
            // throughout still has a gain.
            band.gainVanishes =
                e.smallestRatio < kVanishingGain && e.largestRatio > -kVanishingGain;
        } else {
            band.attenuationDb = -band.largestGainDb;
        }
        report.largestWeightedError =
            std::max(report.largestWeightedError, band.largestWeightedError);
        report.bands.push_back(band);
    }
    return report;
}

std::optional<RippleReport> MeasureRipple(std::span<const double> taps,
                                          const design::DesignSettings& settings,
                                          std::string* refusal, std::int32_t finePerStep) {
    if (settings.bandCount < 1 || settings.bandCount > design::kMaxBands) {
        Refuse(refusal, "the band count lies outside 1 to 5");
        return std::nullopt;
    }
    design::GeneralDesign general;
    general.order = settings.order;
    general.symmetric = settings.filterType == design::kFilterMultiband;
    general.form = settings.filterType == design::kFilterDifferentiator
                       ? design::BandForm::kDialogDifferentiator
                       : design::BandForm::kConstant;
    general.gridDensity = settings.gridDensity;
    for (int b = 0; b < settings.bandCount; ++b) {
        general.bands.push_back({settings.edges[2 * b], settings.edges[2 * b + 1],
                                 settings.desired[b], settings.weights[b]});
    }
    return MeasureRipple(taps, general, refusal, finePerStep);
}

}  // namespace zarni::analysis
