#pragma once

#include <span>

#include "design/design_reporter.h"
#include "design/exchange_result.h"
#include "design/general_design.h"
#include "design/robust/certificate.h"

namespace zarni::design {

// A run of the robust exchange with the certificate of its taps.
struct CertifiedRobust {
    ExchangeResult result;    // a level result whose taps fail their certificate is kBroken
    Certificate certificate;  // of the taps of a level result; else not passed
};

// RunRobustExchange, then CertifyTaps of the taps of a level result: the robust exchange's level
// counts only where its taps prove it ("Results may be bad." otherwise).
CertifiedRobust RunCertifiedRobust(std::span<double> taps, const GeneralDesign& design,
                                   DesignReporter& reporter);

}  // namespace zarni::design
