#include "library/exchange_runs.h"

#include "design/design_failure.h"
#include "design/robust/certificate.h"
#include "design/robust/certified.h"
#include "design/silent_reporter.h"
#include "design/specified/run_exchange.h"

namespace zarni::library {

namespace {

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

ExchangeRun RunSpecified(design::DesignSettings settings, std::int32_t maxIterations,
                         design::IterationWatch* watch) {
    ExchangeRun run;
    run.taps.assign(static_cast<std::size_t>(settings.order), 0.0);
    design::SilentReporter reporter;
    try {
        run.exchange = design::RunExchange(run.taps, settings, reporter, maxIterations, watch);
    } catch (const design::DesignFailure& failure) {
        run.exchange = design::ExchangeResult{};
        run.exchange.text = failure.text();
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
    if (specified.outcome == Outcome::kFailed) {
        return robust.outcome != Outcome::kFailed;
    }
    const double specifiedError =
        design::CertifyTaps(specified.taps, general, specified.exchange.deviation).largestError;
    return design::RobustTapsWin(robust.robust, specifiedError);
}

}  // namespace zarni::library
