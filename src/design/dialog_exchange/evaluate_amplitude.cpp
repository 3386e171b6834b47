/*
 * Evaluates the interpolant at one frequency by running the inline barycentric sum at its cosine,
 * and turns a false return from that sum into a progress report and a thrown DesignFailure.
 */
#include "design/dialog_exchange/evaluate_amplitude.h"

#include "design/design_failure.h"
#include "design/failure_texts.h"
#include "design/numerics/math_constants.h"
#include "design/numerics/sincos.h"

namespace zarni::design {

double EvaluateAmplitude(const Workspace& workspace, double f, std::int32_t r,
                         DesignReporter& reporter) {
    // The nodes are held as cosines, so f = 0.5 is looked up at -1.
    const double xc = cos(kTwoPi * f);
    double value = 0.0;
    if (!AmplitudeAtCosine(workspace.nodeCos.data(), workspace.baryWeight.data(),
                           workspace.nodeValue.data(), r, xc, value)) {
        // "division by zero!" is handled here and shown as "CA Error".
        reporter.ShowProgress("100%");
        throw DesignFailure(kAmplitudeText);
    }
    return value;
}

}  // namespace zarni::design
