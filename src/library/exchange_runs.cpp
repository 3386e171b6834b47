#include "library/exchange_runs.h"

#include <charconv>
#include <limits>
#include <string_view>

#include "design/certificate.h"
#include "design/certified_robust.h"
#include "design/design_failure.h"
#include "design/failure_texts.h"
#include "design/run_exchange.h"
#include "design/silent_reporter.h"
#include "design/stop_request.h"

namespace zarni::library {

namespace {

// The plug-in's exchange has a fixed limit of 50 iterations and ends early only on a stop
// request, which it reads right after showing an iteration's number: this reporter requests the
// stop once the last iteration allowed has shown its number.
class IterationLimit final : public design::DesignReporter {
  public:
    explicit IterationLimit(std::int32_t limit) : limit_(limit) {}

    void ShowStatus(std::string_view) override {}
    void ShowActivity(std::string_view) override {}
    void ShowPathHint(std::string_view) override {}
    bool WriteFileWanted() override { return false; }

    void ShowProgress(std::string_view text) override {
        std::int32_t k = 0;
        const char* end = text.data() + text.size();
        const auto [last, error] = std::from_chars(text.data(), end, k);
        if (error == std::errc() && last == end && k + 1 >= limit_) {
            design::stopRequested.store(true, std::memory_order_relaxed);
            reached_ = true;
        }
    }

    bool Reached() const { return reached_; }

  private:
    std::int32_t limit_;  // iterations allowed, >= 1
    bool reached_ = false;
};

Outcome OutcomeOf(design::ExchangeOutcome outcome) {
    switch (outcome) {
        case design::ExchangeOutcome::kLevel:
            return Outcome::kLevel;
        case design::ExchangeOutcome::kStopped:
        case design::ExchangeOutcome::kIterationLimit:
            return Outcome::kIterationLimit;
        case design::ExchangeOutcome::kBroken:
            return Outcome::kBroken;
        case design::ExchangeOutcome::kFailed:
            break;
    }
    return Outcome::kFailed;
}

void Finish(ExchangeRun& run) {
    run.outcome = run.exchange.designed ? OutcomeOf(run.exchange.outcome) : Outcome::kFailed;
    if (run.outcome == Outcome::kFailed) {
        run.taps.clear();
    }
}

}  // namespace

ExchangeRun RunSpecified(design::DesignSettings settings, std::int32_t maxIterations) {
    ExchangeRun run;
    run.taps.assign(static_cast<std::size_t>(settings.order), 0.0);
    const bool limited = maxIterations < design::kMaxIterations;
    IterationLimit reporter(limited ? maxIterations : std::numeric_limits<std::int32_t>::max());
    try {
        run.exchange = design::RunExchange(run.taps, settings, reporter);
    } catch (const design::DesignFailure& failure) {
        run.exchange = design::ExchangeResult{};
        run.exchange.text = failure.text();
    }
    design::stopRequested.store(false, std::memory_order_relaxed);
    if (limited && reporter.Reached() &&
        run.exchange.outcome == design::ExchangeOutcome::kStopped) {
        run.exchange.outcome = design::ExchangeOutcome::kIterationLimit;
        run.exchange.iterations = maxIterations;
        run.exchange.text = design::kMayBeBadText;
    }
    Finish(run);
    return run;
}

ExchangeRun RunRobust(const design::GeneralDesign& general) {
    ExchangeRun run;
    run.taps.assign(static_cast<std::size_t>(general.order), 0.0);
    design::SilentReporter reporter;
    run.robust = design::RunCertifiedRobust(run.taps, general, reporter);
    run.exchange = run.robust.result;
    Finish(run);
    return run;
}

bool KeepRobust(const ExchangeRun& robust, const ExchangeRun& specified,
                const design::GeneralDesign& general) {
    const double specifiedError =
        specified.outcome == Outcome::kFailed
            ? std::numeric_limits<double>::infinity()
            : design::CertifyTaps(specified.taps, general, specified.exchange.deviation)
                  .largestError;
    return design::RobustTapsWin(robust.robust, specifiedError);
}

}  // namespace zarni::library
