#include "library/check_design.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "design/dialog_exchange/run_exchange.h"
#include "design/robust/validity.h"
#include "design/sample_rate_units.h"
#include "design/threads/design_threads.h"

namespace zarni::library {

namespace {

// The shortest text that reads back as value.
std::string Number(double value) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

std::string BandName(std::size_t b) {
    return "band " + std::to_string(b + 1);
}

template <typename Allowed>
void CheckPoints(const FilterDesign& design, const BandValue& value, const std::string& field,
                 const std::string& name, const Allowed& allowed, const std::string& rule) {
    const std::vector<double>& f = value.frequencies();
    const std::vector<double>& v = value.values();
    const bool decibels = value.scale() == BandValue::Scale::kDecibels;
    if (value.scale() != BandValue::Scale::kLinear && !decibels) {
        throw DesignError(field, name + ": points must be linear or in dB");
    }
    if (f.empty() || f.size() != v.size()) {
        throw DesignError(field, name +
                                     ": points need one value per frequency and at least one "
                                     "point (" +
                                     std::to_string(f.size()) + " frequencies, " +
                                     std::to_string(v.size()) + " values)");
    }
    for (std::size_t k = 0; k < f.size(); ++k) {
        const std::string point = "point " + std::to_string(k + 1);
        if (!std::isfinite(f[k])) {
            throw DesignError(field, name + ": " + point + " has a frequency that is not finite");
        }
        if (k > 0 && !(f[k] > f[k - 1])) {
            throw DesignError(field, name + ": " + point +
                                         "'s frequency must rise above the one "
                                         "before (" +
                                         Number(f[k]) + " <= " + Number(f[k - 1]) + ")");
        }
        if (!(f[k] >= 0.0) || !(f[k] <= design.sampleRate / 2)) {
            throw DesignError(field, name + ": " + point +
                                         " lies outside 0 to half the sample "
                                         "rate (" +
                                         Number(f[k]) + ")");
        }
        if (decibels ? !std::isfinite(v[k]) : !allowed(v[k])) {
            throw DesignError(field, name + ": " + point + "'s value must be " +
                                         (decibels ? std::string("finite") : rule) + " (" +
                                         Number(v[k]) + ")");
        }
    }
}

bool Antisymmetric(FilterType type) {
    return type != FilterType::kBandpass;
}

// A constant, a slope's ends and linear points finite, and above 0 for a weight; points rising.
void CheckValue(const FilterDesign& design, std::size_t b, const BandValue& value,
                const std::string& field) {
    const bool weight = field == "weight";
    const std::string name = BandName(b) + "'s " + (weight ? "weight" : "desired value");
    const auto allowed = [weight](double v) { return std::isfinite(v) && (!weight || v > 0.0); };
    const std::string rule = weight ? "finite and above 0" : "finite";
    switch (value.kind()) {
        case BandValue::Kind::kConstant:
            if (!allowed(value.constant())) {
                throw DesignError(
                    field, name + " must be " + rule + " (" + Number(value.constant()) + ")");
            }
            return;
        case BandValue::Kind::kSlope:
            if (!allowed(value.atLower()) || !allowed(value.atUpper())) {
                throw DesignError(field, name + ": both ends of a slope must be " + rule + " (" +
                                             Number(value.atLower()) + ", " +
                                             Number(value.atUpper()) + ")");
            }
            return;
        case BandValue::Kind::kPoints:
            CheckPoints(design, value, field, name, allowed, rule);
            return;
        case BandValue::Kind::kFunction:
            if (!value.function()) {
                throw DesignError(field, name + " is a function that is empty");
            }
            return;
    }
    throw DesignError(field, name + " must be a constant, a slope, points or a function");
}

// The largest |value| a band value takes; 0 for a function, whose values are known only where it
// is called.
double LargestMagnitude(const BandValue& value) {
    double largest = 0.0;
    switch (value.kind()) {
        case BandValue::Kind::kConstant:
            return std::fabs(value.constant());
        case BandValue::Kind::kSlope:
            return std::max(std::fabs(value.atLower()), std::fabs(value.atUpper()));
        case BandValue::Kind::kPoints:
            for (const double v : value.values()) {
                largest = std::max(largest, value.scale() == BandValue::Scale::kDecibels
                                                ? std::pow(10.0, v / 20.0)
                                                : std::fabs(v));
            }
            return largest;
        case BandValue::Kind::kFunction:
            break;
    }
    return largest;
}

void CheckBand(const FilterDesign& design, std::size_t b) {
    const Band& band = design.bands[b];
    const double lower = design::HertzToFraction(band.lower, design.sampleRate);
    const double upper = design::HertzToFraction(band.upper, design.sampleRate);
    if (!std::isfinite(band.lower) || !std::isfinite(band.upper)) {
        throw DesignError("bands", BandName(b) + " has an edge that is not finite");
    }
    if (!(lower >= 0.0)) {
        throw DesignError("bands", BandName(b) + " starts below 0 (" + Number(band.lower) + ")");
    }
    if (!(upper <= design::kNyquistFraction)) {
        throw DesignError("bands", BandName(b) + " ends above half the sample rate (" +
                                       Number(band.upper) + " > " + Number(design.sampleRate / 2) +
                                       ")");
    }
    if (!(band.lower < band.upper)) {
        throw DesignError("bands", BandName(b) + " must have its lower edge below its upper (" +
                                       Number(band.lower) + ", " + Number(band.upper) + ")");
    }
    if (b > 0 && !(design.bands[b - 1].upper < band.lower)) {
        throw DesignError("bands", BandName(b) + " must start above the end of " + BandName(b - 1) +
                                       " (" + Number(band.lower) +
                                       " <= " + Number(design.bands[b - 1].upper) + ")");
    }
    CheckValue(design, b, band.desired, "desired");
    CheckValue(design, b, band.weight, "weight");
}

}  // namespace

bool BandsVary(const FilterDesign& design) {
    for (const Band& band : design.bands) {
        if (band.desired.kind() != BandValue::Kind::kConstant ||
            band.weight.kind() != BandValue::Kind::kConstant) {
            return true;
        }
    }
    return false;
}

void CheckBandsAndOptions(const FilterDesign& design) {
    if (design.type != FilterType::kBandpass && design.type != FilterType::kDifferentiator &&
        design.type != FilterType::kHilbert) {
        throw DesignError("type", "must be bandpass, differentiator or hilbert");
    }
    if (design.method != Method::kAuto && design.method != Method::kSpecified &&
        design.method != Method::kRobust) {
        throw DesignError("method", "must be auto, specified or robust");
    }
    if (design.hilbertSign != HilbertSign::kIdeal && design.hilbertSign != HilbertSign::kPositive) {
        throw DesignError("hilbertSign", "must be ideal or positive");
    }
    if (!std::isfinite(design.sampleRate) || !(design.sampleRate > 0.0)) {
        throw DesignError("sampleRate",
                          "must be finite and above 0 (" + Number(design.sampleRate) + ")");
    }
    if (design.gridDensity < design::kMinRobustGridDensity) {
        throw DesignError("gridDensity", "must be at least " +
                                             std::to_string(design::kMinRobustGridDensity) + " (" +
                                             std::to_string(design.gridDensity) + ")");
    }
    if (design.maxIterations < 1) {
        throw DesignError("maxIterations",
                          "must be at least 1 (" + std::to_string(design.maxIterations) + ")");
    }
    if (design.method == Method::kSpecified && BandsVary(design)) {
        throw DesignError("method",
                          "the specified exchange takes a constant desired value and weight per "
                          "band; bands that vary are designed by the robust exchange");
    }
    if (design.method == Method::kSpecified && design.maxIterations > design::kMaxIterations) {
        throw DesignError("maxIterations", "the specified exchange runs at most " +
                                               std::to_string(design::kMaxIterations) +
                                               " iterations (" +
                                               std::to_string(design.maxIterations) + ")");
    }
    if (design.threads < 0 || design.threads > design::kMaxDesignThreads) {
        throw DesignError("threads", "must be from 0 (the default) to " +
                                         std::to_string(design::kMaxDesignThreads) + " (" +
                                         std::to_string(design.threads) + ")");
    }
    if (design.bands.empty()) {
        throw DesignError("bands", "at least one band is needed");
    }
    for (std::size_t b = 0; b < design.bands.size(); ++b) {
        CheckBand(design, b);
    }
    double weight = 0.0;
    double desired = 0.0;
    for (const Band& band : design.bands) {
        weight = std::max(weight, LargestMagnitude(band.weight));
        desired = std::max(desired, LargestMagnitude(band.desired));
    }
    if (!(weight * desired <= design::kMostWeightedProduct)) {
        throw DesignError("weight",
                          "the largest weight times the largest |desired| must stay at or "
                          "below " +
                              Number(design::kMostWeightedProduct) +
                              ", where weighted errors stay within the range of a double (" +
                              Number(weight) + " x " + Number(desired) + ")");
    }
}

void CheckDesign(const FilterDesign& design) {
    CheckBandsAndOptions(design);
    const std::int32_t fewest = Antisymmetric(design.type) ? 2 : 1;
    if (design.taps < fewest) {
        throw DesignError("taps", std::string("must be at least ") + std::to_string(fewest) +
                                      (fewest == 2 ? " for an antisymmetric type" : "") + " (" +
                                      std::to_string(design.taps) + ")");
    }
    if (design.taps > kMostTaps) {
        throw DesignError("taps", "must be at most " + std::to_string(kMostTaps) + " (" +
                                      std::to_string(design.taps) + ")");
    }
}

}  // namespace zarni::library
