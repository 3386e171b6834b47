#include "analysis/length_search.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <map>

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
    const std::int32_t step = estimate->step;
    const bool symmetric = settings.filterType == design::kFilterMultiband;
    const std::int32_t shortest = symmetric ? 1 : 2;

    // Each length is designed once; what it gave is kept until the search ends.
    struct Kept {
        std::vector<double> taps;
        std::optional<RippleReport> report;
        bool met = false;
    };
    std::map<std::int32_t, Kept> kept;
    const auto tryLength = [&](std::int32_t length) -> std::optional<bool> {
        if (const auto it = kept.find(length); it != kept.end()) {
            return it->second.met;
        }
        if (static_cast<std::int32_t>(search.trials.size()) >= limits.maxTrials ||
            length > limits.longest || length < shortest) {
            return std::nullopt;
        }
        design::DesignSettings trialSettings = search.settings;
        trialSettings.order = length;
        TrialDesign designed = Design(designFunction, trialSettings);
        LengthTrial trial;
        trial.length = length;
        Kept entry;
        if (designed.failure.empty()) {
            entry.report = MeasureRipple(designed.taps, trialSettings, &trial.failure);
        } else {
            trial.failure = designed.failure;
        }
        if (entry.report) {
            trial.checks = CheckFigures(*entry.report, figuresDb);
            trial.met = AllMet(trial.checks);
            entry.taps = std::move(designed.taps);
        }
        entry.met = trial.met;
        search.trials.push_back(trial);
        kept.emplace(length, std::move(entry));
        return trial.met;
    };

    // Up from the estimate to the first length that meets every figure...
    std::optional<std::int32_t> best;
    std::int32_t length = estimate->length;
    while (true) {
        const std::optional<bool> met = tryLength(length);
        if (!met) {
            break;
        }
        if (*met) {
            best = length;
            break;
        }
        length += step;
    }
    // ... then down from it while shorter ones meet them too; the search ends below the shortest
    // after a few misses in a row (both parities, where both are allowed).
    const int missesToEnd = step == 1 ? 4 : 2;
    if (best) {
        int misses = 0;
        for (std::int32_t below = *best - step; below >= shortest && misses < missesToEnd;
             below -= step) {
            const std::optional<bool> met = tryLength(below);
            if (!met) {
                break;
            }
            if (*met) {
                best = below;
                misses = 0;
            } else {
                ++misses;
            }
        }
    }

    search.met = best.has_value();
    search.length = best ? *best : (search.trials.empty() ? 0 : search.trials.back().length);
    search.settings.order = search.length;
    if (const auto it = kept.find(search.length); it != kept.end()) {
        search.taps = std::move(it->second.taps);
        search.report = std::move(it->second.report);
    }

    char text[400];
    const int trials = static_cast<int>(search.trials.size());
    const int first = static_cast<int>(estimate->length);
    if (search.trials.empty()) {
        std::snprintf(text, sizeof(text), "the estimate of %d taps exceeds the longest length %d",
                      first, static_cast<int>(limits.longest));
    } else if (search.met && search.length == first) {
        std::snprintf(text, sizeof(text),
                      "length %d: the estimate meets every figure and no shorter length does "
                      "(%d designs)",
                      first, trials);
    } else if (search.met && search.length < first) {
        std::snprintf(text, sizeof(text),
                      "length %d: the estimate of %d taps meets every figure; %d is the shortest "
                      "length that does (%d designs)",
                      static_cast<int>(search.length), first, static_cast<int>(search.length),
                      trials);
    } else if (search.met) {
        std::snprintf(text, sizeof(text),
                      "length %d: the estimate of %d taps falls short; %d is the shortest length "
                      "that meets every figure (%d designs)",
                      static_cast<int>(search.length), first, static_cast<int>(search.length),
                      trials);
    } else {
        std::snprintf(text, sizeof(text),
                      "no length from %d to %d taps meets every figure; at %d taps %s", first,
                      static_cast<int>(search.length), static_cast<int>(search.length),
                      FirstFailedCheck(search.trials.back()).c_str());
    }
    search.explanation = text;
    return search;
}

}  // namespace zarni::analysis
