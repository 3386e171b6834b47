#include "library/engine_forms.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <memory>

#include "design/sample_rate_units.h"
#include "design/validate_edges.h"
#include "library/check_design.h"

namespace zarni::library {

namespace {

std::int32_t FilterTypeValue(FilterType type) {
    switch (type) {
        case FilterType::kBandpass:
            return design::kFilterMultiband;
        case FilterType::kDifferentiator:
            return design::kFilterDifferentiator;
        case FilterType::kHilbert:
            break;
    }
    return design::kFilterHilbert;
}

std::string Number(double value) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

// A caller's function at f (cycles per sample), its value checked; a bad value or an exception is
// kept in calls and gives NaN, which ends the exchange.
double CallChecked(const std::function<double(double)>& function, double sampleRate,
                   std::size_t band, bool weight, CurveCalls* calls, double f) {
    const double hertz = design::FractionToHertz(f, sampleRate);
    double value = std::numeric_limits<double>::quiet_NaN();
    try {
        value = function(hertz);
    } catch (...) {
        if (calls != nullptr) {
            calls->Threw(std::current_exception());
        }
        return std::numeric_limits<double>::quiet_NaN();
    }
    const bool good = std::isfinite(value) && (!weight || value > 0.0);
    if (!good && calls != nullptr) {
        calls->Refuse(weight ? "weight" : "desired",
                      "band " + std::to_string(band + 1) + "'s " +
                          (weight ? "weight" : "desired value") + " function gives " +
                          Number(value) + " at " + Number(hertz) + "; it must be " +
                          (weight ? "finite and above 0" : "finite"));
    }
    return good ? value : std::numeric_limits<double>::quiet_NaN();
}

// A constant's value; where a curve replaces it, a stand-in the engine's checks accept.
double ConstantOr(const BandValue& value, double standIn) {
    return value.kind() == BandValue::Kind::kConstant ? value.constant() : standIn;
}

// The curve of a value that is not a constant; empty for a constant.
std::shared_ptr<const design::BandCurve> CurveOf(const BandValue& value, double sampleRate,
                                                 std::size_t b, bool weight, CurveCalls* calls) {
    auto curve = std::make_shared<design::BandCurve>();
    switch (value.kind()) {
        case BandValue::Kind::kConstant:
            return nullptr;
        case BandValue::Kind::kSlope:
            curve->kind = design::CurveKind::kSlope;
            curve->atLower = value.atLower();
            curve->atUpper = value.atUpper();
            break;
        case BandValue::Kind::kPoints:
            curve->kind = design::CurveKind::kPoints;
            for (const double f : value.frequencies()) {
                curve->freq.push_back(design::HertzToFraction(f, sampleRate));
            }
            curve->value = value.values();
            curve->decibels = value.scale() == BandValue::Scale::kDecibels;
            break;
        case BandValue::Kind::kFunction:
            curve->kind = design::CurveKind::kFunction;
            curve->function = [function = value.function(), sampleRate, b, weight,
                               calls](double f) {
                return CallChecked(function, sampleRate, b, weight, calls, f);
            };
            break;
    }
    return curve;
}

}  // namespace

design::DesignSettings RecordFor(const FilterDesign& design) {
    design::DesignSettings settings;
    settings.order = design.taps;
    settings.filterType = FilterTypeValue(design.type);
    const std::size_t count = std::min<std::size_t>(design.bands.size(), design::kMaxBands);
    settings.bandCount = static_cast<std::int32_t>(count);
    settings.gridDensity = design.gridDensity;
    for (std::size_t b = 0; b < count; ++b) {
        const Band& band = design.bands[b];
        settings.edges[2 * b] = design::HertzToFraction(band.lower, design.sampleRate);
        settings.edges[2 * b + 1] = design::HertzToFraction(band.upper, design.sampleRate);
        settings.desired[b] = band.desired.constant();
        settings.weights[b] = band.weight.constant();
    }
    return settings;
}

std::optional<design::DesignSettings> SettingsFor(const FilterDesign& design) {
    if (design.type == FilterType::kDifferentiator || design.bands.size() > design::kMaxBands ||
        BandsVary(design)) {
        return std::nullopt;
    }
    design::DesignSettings settings = RecordFor(design);
    if (!design::ValidateEdges(settings.bandCount, settings.edges)) {
        return std::nullopt;
    }
    return settings;
}

design::GeneralDesign GeneralFor(const FilterDesign& design, CurveCalls* calls) {
    design::GeneralDesign general;
    general.order = design.taps;
    general.symmetric = design.type == FilterType::kBandpass;
    general.form = design.type == FilterType::kDifferentiator ? design::BandForm::kDifferentiator
                                                              : design::BandForm::kConstant;
    const bool vary = BandsVary(design);
    for (std::size_t b = 0; b < design.bands.size(); ++b) {
        const Band& band = design.bands[b];
        general.bands.push_back({design::HertzToFraction(band.lower, design.sampleRate),
                                 design::HertzToFraction(band.upper, design.sampleRate),
                                 band.desired.constant(), ConstantOr(band.weight, 1.0)});
        if (vary) {
            general.curves.push_back({CurveOf(band.desired, design.sampleRate, b, false, calls),
                                      CurveOf(band.weight, design.sampleRate, b, true, calls)});
        }
    }
    general.gridDensity = design.gridDensity;
    general.maxIterations = design.maxIterations;
    general.continuous = design.continuous;
    return general;
}

}  // namespace zarni::library
