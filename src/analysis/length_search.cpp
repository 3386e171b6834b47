#include "analysis/length_search.h"

#include <algorithm>
#include <cstdio>
#include <exception>

namespace zarni::analysis {

namespace {

void SetWeightsFromFigures(design::DesignSettings& settings, std::span<const double> figuresDb) {
    double loosest = 0;
    for (int b = 0; b < settings.bandCount; ++b) {
        loosest = std::max(loosest, AllowedDeviation(settings, figuresDb, b));
    }
    for (int b = 0; b < settings.bandCount; ++b) {
        settings.weights[b] = loosest / AllowedDeviation(settings, figuresDb, b);
    }
}

TrialDesign Design(const DesignFunction& designFunction, const design::DesignSettings& settings) {
    try {
        return designFunction(settings);
    } catch (const std::exception& failure) {
        return {{}, failure.what()};
    }
}

std::string FirstFailedCheck(const LengthTrial& trial) {
    for (const FigureCheck& check : trial.checks) {
        if (!check.met) {
            return DescribeCheck(check);
        }
    }
    return trial.failure;
}

}  // namespace

std::optional<LengthSearch> SearchLength(const design::DesignSettings& settings,
                                         std::span<const double> figuresDb,
                                         const DesignFunction& designFunction,
                                         const LengthSearchLimits& limits, std::string* refusal) {
    if (!designFunction) {
        if (refusal != nullptr) {
            *refusal = "no design function";
        }
        return std::nullopt;
    }
    const std::optional<LengthEstimate> estimate = EstimateLength(settings, figuresDb, refusal);
    if (!estimate) {
        return std::nullopt;
    }
    LengthSearch search;
    search.estimate = *estimate;
    search.settings = settings;
    if (limits.weightsFromFigures) {
        SetWeightsFromFigures(search.settings, figuresDb);
    }

    std::int32_t length = estimate->length;
    while (static_cast<std::int32_t>(search.trials.size()) < limits.maxTrials &&
           length <= limits.longest) {
        design::DesignSettings trialSettings = search.settings;
        trialSettings.order = length;
        TrialDesign designed = Design(designFunction, trialSettings);
        LengthTrial trial;
        trial.length = length;
        std::optional<RippleReport> report;
        if (designed.failure.empty()) {
            report = MeasureRipple(designed.taps, trialSettings, &trial.failure);
        } else {
            trial.failure = designed.failure;
        }
        if (report) {
            trial.checks = CheckFigures(*report, figuresDb);
            trial.met = AllMet(trial.checks);
        }
        search.trials.push_back(trial);
        search.settings.order = length;
        search.length = length;
        search.taps = report ? std::move(designed.taps) : std::vector<double>{};
        search.report = std::move(report);
        if (trial.met) {
            search.met = true;
            break;
        }
        if (length > limits.longest - estimate->step) {
            break;
        }
        length += estimate->step;
    }

    char text[400];
    const int trials = static_cast<int>(search.trials.size());
    if (search.trials.empty()) {
        std::snprintf(text, sizeof(text), "the estimate of %d taps exceeds the longest length %d",
                      static_cast<int>(estimate->length), static_cast<int>(limits.longest));
    } else if (search.met && trials == 1) {
        std::snprintf(text, sizeof(text), "length %d: the estimate meets every figure",
                      static_cast<int>(search.length));
    } else if (search.met) {
        std::snprintf(text, sizeof(text),
                      "length %d: the estimate of %d taps falls short; %d is the first length "
                      "after it that meets every figure (%d designs)",
                      static_cast<int>(search.length), static_cast<int>(estimate->length),
                      static_cast<int>(search.length), trials);
    } else {
        std::snprintf(
            text, sizeof(text), "no length from %d to %d taps meets every figure; at %d taps %s",
            static_cast<int>(estimate->length), static_cast<int>(search.length),
            static_cast<int>(search.length), FirstFailedCheck(search.trials.back()).c_str());
    }
    search.explanation = text;
    return search;
}

}  // namespace zarni::analysis
