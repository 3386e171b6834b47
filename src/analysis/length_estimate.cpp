#include "analysis/length_estimate.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "analysis/figures.h"
#include "analysis/portable_math.h"
#include "analysis/refusal.h"

namespace zarni::analysis {

namespace {

// D∞(δ1, δ2) = (a1 L1² + a2 L1 + a3) L2 + (a4 L1² + a5 L1 + a6), L = log10 δ, and
// f(δ1, δ2) = b1 + b2 (L1 − L2), fitted by Herrmann, Rabiner and Chan.
constexpr double kA1 = 5.309e-3;
constexpr double kA2 = 7.114e-2;
constexpr double kA3 = -4.761e-1;
constexpr double kA4 = -2.66e-3;
constexpr double kA5 = -5.941e-1;
constexpr double kA6 = -4.278e-1;
constexpr double kB1 = 11.01217;
constexpr double kB2 = 0.51244;

// Kaiser's constants.
constexpr double kKaiserOffsetDb = 13.0;
constexpr double kKaiserSlope = 14.6;

constexpr std::int32_t kShortestSymmetric = 1;
constexpr std::int32_t kShortestAntisymmetric = 2;
// Estimates above this are held here; the search bounds its lengths anyway.
constexpr double kLongestEstimate = 1 << 24;

}  // namespace

double HerrmannLength(double passDeviation, double stopDeviation, double transitionWidth) {
    const double l1 = Log10(passDeviation);
    const double l2 = Log10(stopDeviation);
    const double dInfinity =
        (kA1 * l1 * l1 + kA2 * l1 + kA3) * l2 + (kA4 * l1 * l1 + kA5 * l1 + kA6);
    const double f = kB1 + kB2 * (l1 - l2);
    return dInfinity / transitionWidth - f * transitionWidth + 1.0;
}

double KaiserLength(double passDeviation, double stopDeviation, double transitionWidth) {
    const double levelDb = -10.0 * Log10(passDeviation * stopDeviation);
    return (levelDb - kKaiserOffsetDb) / (kKaiserSlope * transitionWidth) + 1.0;
}

double AllowedDeviation(const design::DesignSettings& settings, std::span<const double> figuresDb,
                        int band) {
    const double desired = settings.desired[band];
    if (desired != 0) {
        return PassDeviation(figuresDb[band]) * std::fabs(desired);
    }
    return StopDeviation(figuresDb[band]);
}

std::optional<LengthEstimate> EstimateLength(const design::DesignSettings& settings,
                                             std::span<const double> figuresDb,
                                             std::string* refusal) {
    const int bands = settings.bandCount;
    if (bands < 1 || bands > design::kMaxBands) {
        Refuse(refusal, "the band count lies outside 1 to 5");
        return std::nullopt;
    }
    if (figuresDb.size() < static_cast<std::size_t>(bands)) {
        Refuse(refusal, "one ripple figure is needed for every band");
        return std::nullopt;
    }
    for (int b = 0; b < bands; ++b) {
        if (!(std::isfinite(figuresDb[b]) && figuresDb[b] > 0)) {
            Refuse(refusal, "a ripple figure is not a positive number of dB");
            return std::nullopt;
        }
    }
    const bool symmetric = settings.filterType == design::kFilterMultiband;

    LengthEstimate estimate;
    double longest = 0;
    // passDeviation is that of the band with the larger |desired| (the pass side of the step).
    auto consider = [&](double step, double passDeviation, double stopDeviation, double width,
                        std::int32_t transition) {
        if (!(step > 0 && width > 0)) {
            return;
        }
        const double d1 = passDeviation / step;
        const double d2 = stopDeviation / step;
        const double length = HerrmannLength(d1, d2, width);
        if (length > longest) {
            longest = length;
            estimate.formulaLength = length;
            estimate.transition = transition;
        }
    };
    for (int b = 0; b + 1 < bands; ++b) {
        const bool lowerPasses =
            std::fabs(settings.desired[b]) >= std::fabs(settings.desired[b + 1]);
        const int pass = lowerPasses ? b : b + 1;
        const int stop = lowerPasses ? b + 1 : b;
        consider(std::fabs(settings.desired[b] - settings.desired[b + 1]),
                 AllowedDeviation(settings, figuresDb, pass),
                 AllowedDeviation(settings, figuresDb, stop),
                 settings.edges[2 * b + 2] - settings.edges[2 * b + 1], b);
    }
    if (!symmetric && settings.desired[0] != 0) {
        const double deviation = AllowedDeviation(settings, figuresDb, 0);
        consider(2.0 * std::fabs(settings.desired[0]), deviation, deviation,
                 2.0 * settings.edges[0], -1);
    }

    const bool lastPasses = settings.desired[bands - 1] != 0;
    estimate.step = lastPasses ? 2 : 1;
    std::int32_t length = symmetric ? kShortestSymmetric : kShortestAntisymmetric;
    if (longest > length) {
        length = static_cast<std::int32_t>(std::ceil(std::min(longest, kLongestEstimate)));
    }
    if (lastPasses) {
        const bool wantOdd = symmetric;
        if ((length % 2 != 0) != wantOdd) {
            ++length;
        }
    }
    estimate.length = length;

    char text[200];
    if (longest <= 0) {
        std::snprintf(text, sizeof(text),
                      "no transition between bands to estimate from: starting at %d taps",
                      static_cast<int>(length));
    } else if (estimate.transition < 0) {
        std::snprintf(text, sizeof(text),
                      "Herrmann-Rabiner-Chan estimate %.2f taps for the transition through 0 "
                      "below band 1: starting at %d taps",
                      estimate.formulaLength, static_cast<int>(length));
    } else {
        std::snprintf(text, sizeof(text),
                      "Herrmann-Rabiner-Chan estimate %.2f taps for the transition between "
                      "bands %d and %d: starting at %d taps",
                      estimate.formulaLength, static_cast<int>(estimate.transition + 1),
                      static_cast<int>(estimate.transition + 2), static_cast<int>(length));
    }
    estimate.reason = text;
    return estimate;
}

}  // namespace zarni::analysis
