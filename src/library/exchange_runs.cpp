#include "library/exchange_runs.h"

#include "design/design_failure.h"
#include "design/dialog_exchange/run_exchange.h"
#include "design/failure_texts.h"
#include "design/robust/certified.h"
#include "design/robust/taps_choice.h"
#include "design/silent_reporter.h"

namespace zarni::library {

namespace {

Outcome OutcomeOf(design::ExchangeOutcome outcome) {
    switch (outcome) {
        case design::ExchangeOutcome::kLevel:
            return Outcome::kLevel;
        case design::ExchangeOutcome::kStopped:
            return Outcome::kStopped;
        case design::ExchangeOutcome::kIterationLimit:
            return Outcome::kIterationLimit;
        case design::ExchangeOutcome::kBroken:
            return Outcome::kBroken;
        case design::ExchangeOutcome::kFailed:
            break;
    }
    return Outcome::kFailed;
}

void Finish(ExchangeRun& run, const design::GeneralDesign& general, bool certify) {
    run.outcome = run.exchange.designed ? OutcomeOf(run.exchange.outcome) : Outcome::kFailed;
    run.text = run.exchange.text;
    if (run.outcome == Outcome::kFailed) {
        run.taps.clear();
        return;
    }
    if (run.outcome != Outcome::kLevel && !certify) {
        return;
    }
    Certify(run, general);
    if (run.outcome == Outcome::kLevel && !run.measure.passed) {
        run.outcome = Outcome::kBroken;
        run.text = design::kMayBeBadText;
    }
}

design::TapsMerit MeritOf(const ExchangeRun& run) {
    return {run.outcome != Outcome::kFailed, run.outcome == Outcome::kLevel,
            run.measure.largestError};
}

}  // namespace

void Certify(ExchangeRun& run, const design::GeneralDesign& general) {
    if (run.outcome != Outcome::kFailed && !run.measure.measured) {
        run.measure = design::CertifyTaps(run.taps, general, run.exchange.deviation);
    }
}

ExchangeRun RunSpecified(design::DesignSettings settings, std::int32_t maxIterations,
                         const design::GeneralDesign& general, design::IterationWatch* watch,
                         bool certify) {
    ExchangeRun run;
    run.taps.assign(static_cast<std::size_t>(settings.order), 0.0);
    design::SilentReporter reporter;
    try {
        run.exchange = design::RunExchange(run.taps, settings, reporter, maxIterations, watch);
    } catch (const design::DesignFailure& failure) {
        run.exchange = design::ExchangeResult{};
        run.exchange.text = failure.text();
    }
    Finish(run, general, certify);
    return run;
}

ExchangeRun RunRobust(const design::GeneralDesign& general) {
    ExchangeRun run;
    run.taps.assign(static_cast<std::size_t>(general.order), 0.0);
    design::SilentReporter reporter;
    const design::CertifiedRobust robust = design::RunCertifiedRobust(run.taps, general, reporter);
    run.exchange = robust.result;
    run.measure = robust.certificate;
    Finish(run, general, true);
    return run;
}

bool KeepRobust(const ExchangeRun& robust, const ExchangeRun& specified) {
    return design::BetterTaps(MeritOf(robust), MeritOf(specified));
}

bool Usable(const ExchangeRun& run) {
    return run.outcome != Outcome::kFailed && design::TapsUsable(run.taps, run.measure);
}

}  // namespace zarni::library
