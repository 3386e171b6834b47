#include "design/run_method.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "design/design_failure.h"
#include "design/dialog_exchange/run_exchange.h"
#include "design/failure_texts.h"
#include "design/general_design.h"
#include "design/general_from_settings.h"
#include "design/robust/certificate.h"
#include "design/robust/certified.h"
#include "design/robust/taps_choice.h"

namespace zarni::design {
namespace {

// A second exchange starts as the run itself did.
constexpr char kRestartStatusText[] = ".....";
constexpr char kRestartActivityText[] = "Working..";
constexpr char kFinishedActivityText[] = "Done!";
constexpr char kFinishedProgressText[] = "100%";

// The failures of the dialog's exchange itself, after which the robust one may still design the
// taps; refused settings, the bounds of memory and work and a stop stay as they are.
bool ExchangeFailed(const char* text) {
    for (const char* failed : {kOutOfBoundText, kOutOfMemoryText, kGridBuilderText, kAmplitudeText,
                               kErrorEvaluationText, kExtremalSearchText}) {
        if (std::strcmp(text, failed) == 0) {
            return true;
        }
    }
    return false;
}

bool MayBeBad(const ExchangeResult& result) {
    return result.designed && (result.outcome == ExchangeOutcome::kIterationLimit ||
                               result.outcome == ExchangeOutcome::kBroken);
}

void ShowFinished(DesignReporter& reporter, const char* status) {
    reporter.ShowProgress(kFinishedProgressText);
    reporter.ShowStatus(status);
    reporter.ShowActivity(kFinishedActivityText);
}

[[noreturn]] void FailUnusable(DesignReporter& reporter) {
    reporter.ReportFailure(kNoUsableTapsText);
    throw DesignFailure(kNoUsableTapsText);
}

// The measure of designed robust taps: their certificate where they are level, else measured
// alike.
Certificate MeasureOf(const CertifiedRobust& robust, std::span<const double> taps,
                      const GeneralDesign& design) {
    if (robust.certificate.measured || !robust.result.designed) {
        return robust.certificate;
    }
    return CertifyTaps(taps, design, robust.result.deviation);
}

ExchangeResult RunRobustOnly(std::span<double> impulseResponse, const DesignSettings& settings,
                             DesignReporter& reporter) {
    const GeneralDesign design = GeneralFromSettings(settings);
    const CertifiedRobust robust = RunCertifiedRobust(impulseResponse, design, reporter);
    const ExchangeResult& result = robust.result;
    if (!result.designed) {
        reporter.ReportFailure(result.text);
        if (std::strcmp(result.text, kOtherFailureText) == 0) {
            return result;
        }
        throw DesignFailure(result.text);
    }
    const auto taps = impulseResponse.first(static_cast<std::size_t>(settings.order));
    if (result.outcome != ExchangeOutcome::kStopped &&
        !TapsUsable(taps, MeasureOf(robust, taps, design))) {
        FailUnusable(reporter);
    }
    ShowFinished(reporter, result.text);
    return result;
}

}  // namespace

ExchangeResult RunMethod(std::span<double> impulseResponse, const DesignSettings& settings,
                         DesignSettings& run, DesignMethod method, DesignReporter& reporter) {
    if (method == DesignMethod::kRobust) {
        return RunRobustOnly(impulseResponse, settings, reporter);
    }
    if (method == DesignMethod::kSpecified) {
        return RunExchange(impulseResponse, run, reporter);
    }
    const char* failure = nullptr;
    ExchangeResult first;
    try {
        first = RunExchange(impulseResponse, run, reporter);
    } catch (const DesignFailure& f) {
        if (!ExchangeFailed(f.text())) {
            throw;
        }
        failure = f.text();
    }
    // "Error!": the dialog's exchange ran out of its bounds of memory or work; the robust
    // exchange, whose bounds are its own, may still design the taps.
    const bool exhausted =
        failure == nullptr && !first.designed && std::strcmp(first.text, kOtherFailureText) == 0;
    if (failure == nullptr && !exhausted && !MayBeBad(first)) {
        return first;
    }

    // An order the dialog's exchange refused as "Error!" is refused by the robust one too.
    const auto order = static_cast<std::size_t>(settings.order > 0 ? settings.order : 0);
    const GeneralDesign design = GeneralFromSettings(settings);
    // The taps of both exchanges are measured alike, on the continuum of the user's bands.
    Certificate firstMeasure;
    TapsMerit firstMerit;
    if (failure == nullptr && !exhausted) {
        firstMeasure = CertifyTaps(impulseResponse.first(order), design, first.deviation);
        firstMerit = {true, false, firstMeasure.largestError};
    }
    std::vector<double> taps(order);
    reporter.ShowStatus(kRestartStatusText);
    reporter.ShowActivity(kRestartActivityText);
    const CertifiedRobust robust = RunCertifiedRobust(taps, design, reporter);
    // A stop ends the second exchange as it ends the first: with the taps of its iteration.
    const bool stopped =
        robust.result.designed && robust.result.outcome == ExchangeOutcome::kStopped;
    const Certificate robustMeasure = MeasureOf(robust, taps, design);
    const TapsMerit robustMerit{robust.result.designed,
                                robust.result.outcome == ExchangeOutcome::kLevel,
                                robustMeasure.largestError};
    if (stopped || BetterTaps(robustMerit, firstMerit)) {
        if (!stopped && !TapsUsable(taps, robustMeasure)) {
            FailUnusable(reporter);
        }
        std::copy(taps.begin(), taps.end(), impulseResponse.begin());
        ExchangeResult result = robust.result;
        result.fellBack = true;
        ShowFinished(reporter, result.text);
        return result;
    }
    if (failure != nullptr) {
        reporter.ReportFailure(failure);
        throw DesignFailure(failure);
    }
    if (exhausted) {
        first.fellBack = true;
        reporter.ReportFailure(kOtherFailureText);
        return first;
    }
    if (!TapsUsable(impulseResponse.first(order), firstMeasure)) {
        FailUnusable(reporter);
    }
    first.fellBack = true;
    ShowFinished(reporter, first.text);
    return first;
}

}  // namespace zarni::design
