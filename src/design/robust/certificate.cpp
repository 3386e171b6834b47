#include "design/robust/certificate.h"

#include <cmath>

#include "design/robust/continuum_error.h"
#include "design/robust/grid.h"
#include "design/robust/validity.h"

namespace zarni::design {

Certificate CertifyTaps(std::span<const double> taps, const GeneralDesign& design, double deviation,
                        double tolerance) {
    Certificate certificate;
    certificate.deviation = std::fabs(deviation);
    if (!RobustDesignValid(design)) {
        return certificate;
    }
    const ContinuumError measured = MeasureContinuumError(taps, design);
    if (!measured.measured) {
        return certificate;
    }
    certificate.measured = true;
    certificate.zeroFilterError = measured.zeroFilterError;
    const std::int32_t r = RobustCaseOf(design).r;
    certificate.largestError = measured.largest;
    certificate.level = AlternationLevel(measured.peaks, r + 1, &certificate.alternations);
    const double largest = measured.largest;
    if (largest != largest) {
        return certificate;
    }
    // Taps that meet every band to round-off leave no error to alternate.
    const bool exact = largest <= kExactFit * measured.zeroFilterError;
    const double ceiling = 1.0 + tolerance;
    const bool level = certificate.level > 0.0 && largest <= ceiling * certificate.level &&
                       largest <= ceiling * certificate.deviation &&
                       certificate.deviation <= ceiling * largest;
    certificate.passed = exact || level;
    return certificate;
}

}  // namespace zarni::design
