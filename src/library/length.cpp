#include <cmath>
#include <map>
#include <mutex>
#include <string>

#include "analysis/length_estimate.h"
#include "analysis/length_search.h"
#include "design/design_settings.h"
#include "library/check_design.h"
#include "library/engine_forms.h"
#include "library/engine_lock.h"
#include "library/library_design.h"

namespace zarni {

namespace {

// The estimate's own rules, named by the library's fields.
void CheckFigures(const FilterDesign& design, const std::vector<double>& figuresDb) {
    library::CheckBandsAndOptions(design);
    if (library::BandsVary(design)) {
        throw DesignError("bands",
                          "the length estimate takes a constant desired value and "
                          "weight per band");
    }
    if (design.bands.size() > static_cast<std::size_t>(design::kMaxBands)) {
        throw DesignError("bands", "the length estimate takes at most 5 bands (" +
                                       std::to_string(design.bands.size()) + ")");
    }
    if (figuresDb.size() != design.bands.size()) {
        throw DesignError("figuresDb",
                          "one figure per band: " + std::to_string(design.bands.size()) +
                              " bands, " + std::to_string(figuresDb.size()) + " figures");
    }
    for (std::size_t b = 0; b < figuresDb.size(); ++b) {
        if (!std::isfinite(figuresDb[b]) || !(figuresDb[b] > 0.0)) {
            throw DesignError("figuresDb", "the figure of band " + std::to_string(b + 1) +
                                               " must be a finite number of dB above 0");
        }
    }
}

LengthEstimate Published(const analysis::LengthEstimate& estimate) {
    return {estimate.length, estimate.step, estimate.formulaLength, estimate.transition,
            estimate.reason};
}

analysis::LengthEstimate Estimate(const design::DesignSettings& settings,
                                  const std::vector<double>& figuresDb) {
    std::string refusal;
    const std::optional<analysis::LengthEstimate> estimate =
        analysis::EstimateLength(settings, figuresDb, &refusal);
    if (!estimate) {
        throw DesignError("figuresDb", refusal);
    }
    return *estimate;
}

}  // namespace

LengthEstimate EstimateLength(const FilterDesign& design, const std::vector<double>& figuresDb) {
    CheckFigures(design, figuresDb);
    return Published(Estimate(library::RecordFor(design), figuresDb));
}

LengthSearchResult SearchLength(const FilterDesign& design, const std::vector<double>& figuresDb,
                                bool weightsFromFigures, std::int32_t longest,
                                std::int32_t maxTrials) {
    CheckFigures(design, figuresDb);
    // The search measures each trial with the plug-in's meaning of the types, whose
    // differentiator is not the library's.
    if (design.type == FilterType::kDifferentiator) {
        throw DesignError("type", "the length search takes bandpass or hilbert designs");
    }
    if (longest < 1 || longest > library::kMostTaps) {
        throw DesignError("longest", "must lie from 1 to " + std::to_string(library::kMostTaps) +
                                         " taps (" + std::to_string(longest) + ")");
    }
    if (maxTrials < 1) {
        throw DesignError("maxTrials", "must be at least 1 (" + std::to_string(maxTrials) + ")");
    }
    const design::DesignSettings record = library::RecordFor(design);
    analysis::LengthSearchLimits limits;
    limits.longest = longest;
    limits.maxTrials = maxTrials;
    limits.weightsFromFigures = weightsFromFigures && design.type == FilterType::kBandpass;

    const std::lock_guard<std::mutex> lock(library::EngineMutex());
    std::map<std::int32_t, library::EngineDesign> designs;
    FilterDesign trialDesign = design;
    const auto designFunction = [&](const design::DesignSettings& trial) {
        trialDesign.taps = trial.order;
        for (std::size_t b = 0; b < trialDesign.bands.size(); ++b) {
            trialDesign.bands[b].weight = trial.weights[b];
        }
        analysis::TrialDesign designed;
        try {
            library::CheckDesign(trialDesign);
        } catch (const DesignError& error) {
            designed.failure = error.what();
            return designed;
        }
        library::EngineDesign engineDesign;
        try {
            engineDesign = library::DesignLocked(trialDesign);
        } catch (const DesignError& error) {
            designed.failure = error.what();
            return designed;
        }
        library::EngineDesign& engine = designs[trial.order] = std::move(engineDesign);
        if (engine.published.outcome == Outcome::kFailed) {
            designed.failure = engine.published.text;
        } else {
            designed.taps = engine.published.taps;
        }
        return designed;
    };
    std::string refusal;
    std::optional<analysis::LengthSearch> search =
        analysis::SearchLength(record, figuresDb, designFunction, limits, &refusal);
    if (!search) {
        throw DesignError("figuresDb", refusal);
    }

    LengthSearchResult result;
    result.estimate = Published(search->estimate);
    result.met = search->met;
    result.settings = trialDesign;
    result.settings.taps = search->length;
    for (std::size_t b = 0; b < result.settings.bands.size(); ++b) {
        result.settings.bands[b].weight = search->settings.weights[b];
    }
    const auto designed = designs.find(search->length);
    if (designed != designs.end()) {
        result.design = library::Publish(std::move(designed->second), result.settings);
    }
    for (const analysis::LengthTrial& trial : search->trials) {
        result.trials.push_back({trial.length, trial.met, trial.failure});
    }
    result.explanation = search->explanation;
    return result;
}

}  // namespace zarni
