#include "library/check_design.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "design/robust/validity.h"
#include "design/sample_rate_units.h"
#include "design/specified/run_exchange.h"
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

bool Antisymmetric(FilterType type) {
    return type != FilterType::kBandpass;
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
    if (!std::isfinite(band.desired)) {
        throw DesignError("desired", BandName(b) + "'s desired value is not finite");
    }
    if (!std::isfinite(band.weight) || !(band.weight > 0.0)) {
        throw DesignError("weight", BandName(b) + "'s weight must be finite and above 0 (" +
                                        Number(band.weight) + ")");
    }
}

}  // namespace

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
        weight = std::max(weight, band.weight);
        desired = std::max(desired, std::fabs(band.desired));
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
