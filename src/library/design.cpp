#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <mutex>
#include <string>
#include <vector>

#include "analysis/round_off_length.h"
#include "design/dialog_exchange/run_exchange.h"
#include "design/robust/taps_choice.h"
#include "design/threads/design_threads.h"
#include "library/band_reports.h"
#include "library/check_design.h"
#include "library/engine_forms.h"
#include "library/engine_lock.h"
#include "library/exchange_runs.h"
#include "library/library_design.h"

namespace zarni {

namespace library {

namespace {

Method PathOf(const design::ExchangeResult& exchange) {
    return exchange.path == design::DesignMethod::kRobust ? Method::kRobust : Method::kSpecified;
}

// Deviations below this share of the zero filter's error are round-off: the exchange met the
// bands beyond what a double holds.
constexpr double kRoundOffShare = 1e-13;
// "; about 373 taps meet them to 1e-12", or empty where the estimate does not apply.
std::string LengthAtRoundOff(const FilterDesign& design) {
    if (design.type == FilterType::kDifferentiator || design.bands.size() > design::kMaxBands ||
        BandsVary(design)) {
        return {};
    }
    const std::optional<std::int32_t> length = analysis::RoundOffLength(RecordFor(design));
    if (!length || *length >= design.taps) {
        return {};
    }
    return "; about " + std::to_string(*length) + " taps meet them to 1e-12";
}

// Taps that are no design never leave the library: the bands met below round-off are refused as a
// length the figures do not need, other taps end as a failure.
void RefuseUnusable(ExchangeRun& run, const FilterDesign& design) {
    const bool allZero =
        std::all_of(run.taps.begin(), run.taps.end(), [](double h) { return h == 0.0; });
    if (allZero || run.exchange.deviation <= kRoundOffShare * run.measure.zeroFilterError) {
        throw DesignError(
            "taps", "the bands are met far below round-off at " + std::to_string(design.taps) +
                        " taps, so no exchange leaves usable taps" + LengthAtRoundOff(design) +
                        ": design fewer taps, or search the length (SearchLength, search_length in "
                        "Python)");
    }
    run.outcome = Outcome::kFailed;
    run.taps.clear();
    run.text = "No usable taps: some are not numbers, or their largest weighted error is above " +
               std::to_string(static_cast<int>(design::kUsableErrorRatio)) +
               " times that of taps that are all 0";
}

EngineDesign Measured(ExchangeRun run, const design::GeneralDesign& general, double sampleRate,
                      bool measure) {
    EngineDesign result;
    MeasuredBands measured;
    if (measure) {
        measured = MeasureBands(run.taps, general, sampleRate);
    } else {
        measured.largestWeightedError = std::numeric_limits<double>::quiet_NaN();
    }
    result.published.taps = std::move(run.taps);
    result.published.deviation = run.exchange.deviation;
    result.published.iterations = run.exchange.iterations;
    result.published.outcome = run.outcome;
    result.published.text = run.text;
    result.published.path = PathOf(run.exchange);
    result.published.bands = std::move(measured.bands);
    result.published.largestWeightedError = measured.largestWeightedError;
    return result;
}

// Abandons a run of the specified exchange that will not level: one whose |delta| has fallen below
// its largest so far in kFalls iterations (the exchange raises |delta| at each iteration while it
// works, and of the runs that fell and yet ended level none fell more than 6 times), or one whose
// |delta| falls back to the very bits of an earlier iteration's: the exchange is deterministic,
// and such a run goes round a cycle of extremal sets.
class FallingDeviation final : public design::IterationWatch {
  public:
    bool Abandon(std::int32_t iteration, double deviation) override {
        if (deviation < largest_) {
            ++falls_;
            for (std::int32_t k = 0; k < seen_; ++k) {
                if (deviations_[static_cast<std::size_t>(k)] == deviation) {
                    return true;
                }
            }
        } else {
            largest_ = deviation;
        }
        if (iteration >= 0 && seen_ < design::kMaxIterations) {
            deviations_[static_cast<std::size_t>(seen_++)] = deviation;
        }
        return falls_ >= kFalls;
    }

  private:
    static constexpr std::int32_t kFalls = 10;
    double largest_ = 0.0;  // |delta| so far, >= 0
    std::int32_t falls_ = 0;
    std::array<double, design::kMaxIterations> deviations_{};  // of the iterations seen
    std::int32_t seen_ = 0;
};

// The caller's thread count, where it names one, for the engine while one design runs; the
// engine lock keeps it the only design.
class DesignThreadCount {
  public:
    explicit DesignThreadCount(std::int32_t threads) : before_(design::DesignThreadLimit()) {
        if (threads != 0) {
            design::LimitDesignThreads(threads);
        }
    }
    ~DesignThreadCount() { design::LimitDesignThreads(before_); }
    DesignThreadCount(const DesignThreadCount&) = delete;
    DesignThreadCount& operator=(const DesignThreadCount&) = delete;

  private:
    int before_;
};

// DesignLocked with the functions' faults kept in calls.
EngineDesign DesignChecked(const FilterDesign& design, CurveCalls& calls) {
    const DesignThreadCount threads(design.threads);
    const std::optional<design::DesignSettings> settings = SettingsFor(design);
    const design::GeneralDesign general = GeneralFor(design, &calls);
    if (design.method == Method::kSpecified && !settings) {
        throw DesignError("method",
                          "the specified exchange takes at most 5 bands, edges rising "
                          "strictly from 0 to half the sample rate when there are several "
                          "bands, and no differentiator");
    }
    ExchangeRun chosen;
    bool fellBack = false;
    if (design.method == Method::kSpecified) {
        chosen = RunSpecified(*settings, design.maxIterations, general);
    } else if (design.method == Method::kRobust || !settings) {
        chosen = RunRobust(general);
    } else {
        FallingDeviation watch;
        // Taps that are not level are measured only where level robust taps do not replace them.
        chosen = RunSpecified(*settings, design.maxIterations, general, &watch, false);
        if (chosen.outcome != Outcome::kLevel) {
            ExchangeRun robustRun = RunRobust(general);
            // Level robust taps win over taps that are not level: an abandoned run ends only
            // where they are not.
            if (robustRun.outcome != Outcome::kLevel) {
                if (chosen.exchange.abandoned) {
                    chosen = RunSpecified(*settings, design.maxIterations, general);
                }
                Certify(chosen, general);
            }
            if (KeepRobust(robustRun, chosen)) {
                chosen = std::move(robustRun);
                fellBack = true;
            }
        }
    }
    if (chosen.outcome != Outcome::kFailed && !Usable(chosen)) {
        RefuseUnusable(chosen, design);
    }
    EngineDesign result = Measured(std::move(chosen), general, design.sampleRate, design.report);
    result.published.fellBack = fellBack;
    return result;
}

}  // namespace

EngineDesign DesignLocked(const FilterDesign& design) {
    CurveCalls calls;
    EngineDesign result = DesignChecked(design, calls);
    calls.Rethrow();
    return result;
}

DesignResult Publish(EngineDesign engine, const FilterDesign& design) {
    DesignResult result = std::move(engine.published);
    // The engine's antisymmetric taps have the response -j A: the ideal Hilbert transformer's
    // sign, the negative of the ideal differentiator's.
    const bool negate =
        design.type == FilterType::kDifferentiator ||
        (design.type == FilterType::kHilbert && design.hilbertSign == HilbertSign::kPositive);
    if (negate) {
        for (double& tap : result.taps) {
            tap = -tap;
        }
    }
    // A band the grid covers to an edge as given reports that edge as given: 13440 at 48000 Hz,
    // not the 13440.000000000002 that the fraction times the rate gives.
    if (result.bands.size() == design.bands.size()) {
        for (std::size_t b = 0; b < design.bands.size(); ++b) {
            const Band& given = design.bands[b];
            BandReport& band = result.bands[b];
            // The edge's fraction times the rate lies within a few ulps of the edge; a moved
            // edge lies a share of a grid spacing away.
            const auto same = [](double reported, double edge) {
                constexpr double kUlps = 4 * std::numeric_limits<double>::epsilon();
                return std::abs(reported - edge) <=
                       kUlps * std::max(std::abs(reported), std::abs(edge));
            };
            if (same(band.lower, given.lower)) {
                band.lower = given.lower;
            }
            if (same(band.upper, given.upper)) {
                band.upper = given.upper;
            }
        }
    }
    return result;
}

}  // namespace library

DesignResult Design(const FilterDesign& design) {
    library::CheckDesign(design);
    const std::lock_guard<std::mutex> lock(library::EngineMutex());
    return library::Publish(library::DesignLocked(design), design);
}

}  // namespace zarni
