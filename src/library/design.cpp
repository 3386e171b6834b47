#include <limits>
#include <mutex>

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
    result.published.text = run.exchange.text;
    result.published.path = PathOf(run.exchange);
    result.published.bands = std::move(measured.bands);
    result.published.largestWeightedError = measured.largestWeightedError;
    return result;
}

// Abandons a run of the specified exchange whose |delta| has fallen below its largest so far in
// kFalls iterations: the exchange raises |delta| at each iteration while it works, and of the
// runs that fell and yet ended level none fell more than 6 times.
class FallingDeviation final : public design::IterationWatch {
  public:
    bool Abandon(std::int32_t, double deviation) override {
        if (deviation < largest_) {
            ++falls_;
        } else {
            largest_ = deviation;
        }
        return falls_ >= kFalls;
    }

  private:
    static constexpr std::int32_t kFalls = 10;
    double largest_ = 0.0;  // |delta| so far, >= 0
    std::int32_t falls_ = 0;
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

}  // namespace

EngineDesign DesignLocked(const FilterDesign& design) {
    const DesignThreadCount threads(design.threads);
    const std::optional<design::DesignSettings> settings = SettingsFor(design);
    const design::GeneralDesign general = GeneralFor(design);
    if (design.method == Method::kSpecified) {
        if (!settings) {
            throw DesignError("method",
                              "the specified exchange takes at most 5 bands, edges rising "
                              "strictly from 0 to half the sample rate when there are several "
                              "bands, and no differentiator");
        }
        return Measured(RunSpecified(*settings, design.maxIterations), general, design.sampleRate,
                        design.report);
    }
    if (design.method == Method::kRobust || !settings) {
        return Measured(RunRobust(general), general, design.sampleRate, design.report);
    }
    FallingDeviation watch;
    ExchangeRun specifiedRun = RunSpecified(*settings, design.maxIterations, &watch);
    if (specifiedRun.outcome == Outcome::kLevel) {
        return Measured(std::move(specifiedRun), general, design.sampleRate, design.report);
    }
    ExchangeRun robustRun = RunRobust(general);
    if (specifiedRun.exchange.abandoned) {
        if (design::RobustTapsWin(robustRun.robust, std::numeric_limits<double>::infinity())) {
            EngineDesign robust =
                Measured(std::move(robustRun), general, design.sampleRate, design.report);
            robust.published.fellBack = true;
            return robust;
        }
        // Taps the robust exchange cannot vouch for are weighed against the specified
        // exchange's own, after all its iterations.
        specifiedRun = RunSpecified(*settings, design.maxIterations);
    }
    if (!KeepRobust(robustRun, specifiedRun, general)) {
        return Measured(std::move(specifiedRun), general, design.sampleRate, design.report);
    }
    EngineDesign robust = Measured(std::move(robustRun), general, design.sampleRate, design.report);
    robust.published.fellBack = true;
    return robust;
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
    return result;
}

}  // namespace library

DesignResult Design(const FilterDesign& design) {
    library::CheckDesign(design);
    const std::lock_guard<std::mutex> lock(library::EngineMutex());
    return library::Publish(library::DesignLocked(design), design);
}

}  // namespace zarni
