#pragma once

#include <span>

#include "design/design_reporter.h"
#include "design/design_settings.h"
#include "design/exchange_result.h"

namespace zarni::design {

// Designs the taps of settings into impulseResponse[0 ... N - 1] with the exchange the method
// names; run is the run's own copy of settings, which the dialog's exchange may change.
//
// kSpecified: RunExchange alone. kRobust: RunRobustExchange alone, its level kept only where its
// certificate passes ("Results may be bad." otherwise). kAuto: RunExchange first; only where the
// exchange itself fails (a failure of the grid, the amplitude, the error or the extremal search),
// ends "Error!" above its bounds of memory or work (the robust exchange has its own) or ends
// "Results may be bad." does the robust exchange run, and the better taps are kept
// (BetterTaps: taps over a failure, level and certified over not, then the smaller weighted error
// on the continuum of the user's bands), with their own outcome and text. Taps that are no design
// (TapsUsable) are not kept: the run fails with "No usable taps". A stop ends either exchange with
// the taps of its iteration and "Stopped..". kRobust refuses unusable taps alike.
//
// Texts, failures and the taps left behind are those of RunExchange: a DesignFailure is reported
// and raised again, an other failure reported as "Error!" with a result whose taps were not
// designed.
ExchangeResult RunMethod(std::span<double> impulseResponse, const DesignSettings& settings,
                         DesignSettings& run, DesignMethod method, DesignReporter& reporter);

}  // namespace zarni::design
