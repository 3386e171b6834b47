/*
 * Runs the exchange on the caller's taps, then has a level result certified against its own
 * deviation, so the exchange must finish first.
 */
#include "design/robust/certified.h"

#include "design/failure_texts.h"
#include "design/robust/exchange.h"

namespace zarni::design {

CertifiedRobust RunCertifiedRobust(std::span<double> taps, const GeneralDesign& design,
                                   DesignReporter& reporter) {
    CertifiedRobust robust{RunRobustExchange(taps, design, reporter), {}};
    // Only a level result claims a deviation its taps must meet.
    if (robust.result.outcome != ExchangeOutcome::kLevel) {
        return robust;
    }
    // first() needs at least design.order taps in the span; entries beyond those are not
    // certified.
    robust.certificate = CertifyTaps(taps.first(static_cast<std::size_t>(design.order)), design,
                                     robust.result.deviation);
    if (!robust.certificate.passed) {
        // Only outcome and text are replaced; the deviation stays readable.
        robust.result.outcome = ExchangeOutcome::kBroken;
        robust.result.text = kMayBeBadText;
    }
    return robust;
}

}  // namespace zarni::design
