#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "design/design_settings.h"
#include "design/dialog_exchange/iteration_watch.h"
#include "design/exchange_result.h"
#include "design/general_design.h"
#include "design/robust/certificate.h"
#include "zarni/zarni.h"

namespace zarni::library {

// One exchange's taps in the engine's convention (H = exp(-j 2 pi f M) (-j) A for the
// antisymmetric cases) and its result, the outcome as the library names it.
struct ExchangeRun {
    std::vector<double> taps;  // empty unless the exchange designed them
    design::ExchangeResult exchange;
    Outcome outcome = Outcome::kFailed;
    std::string text;             // the status or failure text
    design::Certificate measure;  // of designed taps: their error on the continuum
};

// The plug-in's exchange on the run's copy of settings, ended after maxIterations (at most the
// exchange's own 50). Its level counts only where its taps measure level on the continuum of the
// user's bands (the certificate): else kBroken, "Results may be bad.". A watch may abandon the
// run (kFailed, no taps; the exchange result says so). Without `certify` taps that are not level
// are left unmeasured until Certify. The caller holds the engine's lock.
ExchangeRun RunSpecified(design::DesignSettings settings, std::int32_t maxIterations,
                         const design::GeneralDesign& general,
                         design::IterationWatch* watch = nullptr, bool certify = true);

// Measures the taps of a run that left some and has no certificate yet.
void Certify(ExchangeRun& run, const design::GeneralDesign& general);

// The robust exchange, its taps checked by their certificate: a level design whose taps do not
// pass it ends kBroken, "Results may be bad.". The caller holds the engine's lock.
ExchangeRun RunRobust(const design::GeneralDesign& general);

// Whether the robust taps replace the specified ones: taps over a failure, level over not level,
// then the smaller largest weighted error on the continuum (a number over one that is not). Both
// certified where the errors decide.
bool KeepRobust(const ExchangeRun& robust, const ExchangeRun& specified);

// Whether a run's taps are a design at all (design::TapsUsable).
bool Usable(const ExchangeRun& run);

}  // namespace zarni::library
