#pragma once

#include <cstdint>
#include <vector>

#include "design/design_settings.h"
#include "design/exchange_result.h"
#include "design/general_design.h"
#include "design/robust/certified.h"
#include "design/specified/iteration_watch.h"
#include "zarni/zarni.h"

namespace zarni::library {

// One exchange's taps in the engine's convention (H = exp(-j 2 pi f M) (-j) A for the
// antisymmetric cases) and its result, the outcome as the library names it.
struct ExchangeRun {
    std::vector<double> taps;  // empty unless the exchange designed them
    design::ExchangeResult exchange;
    Outcome outcome = Outcome::kFailed;
    design::CertifiedRobust robust;  // the robust exchange's run and certificate (robust only)
};

// The plug-in's exchange on the run's copy of settings, ended after maxIterations (at most the
// exchange's own 50). The caller holds the engine's lock.
// A watch may abandon the run (the result says so; no taps).
ExchangeRun RunSpecified(design::DesignSettings settings, std::int32_t maxIterations,
                         design::IterationWatch* watch = nullptr);

// The robust exchange, its taps checked by their certificate: a level design whose taps do not
// pass it ends kBroken, "Results may be bad.". The caller holds the engine's lock.
ExchangeRun RunRobust(const design::GeneralDesign& general);

// Whether the robust taps replace the specified ones, by the plug-in's rule: they are level and
// certified, and their largest weighted error on the certificate's grid is below that of the
// specified taps (taps of an error that is not a number lose to any certified ones). Where the
// specified exchange failed and left no taps, any robust taps replace its failure, with their own
// outcome: a caller of the library is better served by taps marked "Results may be bad." and
// their measured error than by a failure text that speaks of the specified exchange alone.
bool KeepRobust(const ExchangeRun& robust, const ExchangeRun& specified,
                const design::GeneralDesign& general);

}  // namespace zarni::library
