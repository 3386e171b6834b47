#pragma once

#include <cmath>
#include <cstdint>

#include "design/design_reporter.h"
#include "design/dialog_exchange/node_coincidence.h"
#include "design/dialog_exchange/workspace.h"

namespace zarni::design {

// The barycentric amplitude at the point whose cosine cos(2 pi f) is xc. Returns false, leaving
// value untouched, when the denominator is exactly 0; a denominator that is not a number is not
// caught. Kept inline and free of exceptions: the error evaluation runs it at every grid point.
inline bool AmplitudeAtCosine(const double* nodeCos, const double* baryWeight,
                              const double* nodeValue, std::int32_t r, double xc, double& value) {
    double numerator = 0.0;
    double denominator = 0.0;
    for (std::int32_t j = 0; j <= r; ++j) {
        double c = xc - nodeCos[j];
        if (std::fabs(c) < kNodeCoincidence) {
            value = nodeValue[j];
            return true;
        }
        c = baryWeight[j] / c;
        denominator = denominator + c;
        numerator = numerator + c * nodeValue[j];
    }
    if (denominator == 0.0) {
        return false;
    }
    value = numerator / denominator;
    return true;
}

// The approximation at frequency f (cycles per sample). A zero denominator fails with
// "CA Error" after ShowProgress("100%").
double EvaluateAmplitude(const Workspace& workspace, double f, std::int32_t r,
                         DesignReporter& reporter);

}  // namespace zarni::design
