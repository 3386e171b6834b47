/*
 * Evaluates points one at a time; the SSE2 kernel leaves its odd last point here, and the vector
 * kernels restart here from a register with an unmatched zero denominator to get its exact index.
 */
#include "design/dialog_exchange/error_kernel.h"
#include "design/dialog_exchange/evaluate_amplitude.h"

namespace zarni::design {

std::int32_t ErrorKernelScalar(const ErrorInputs& in, std::int32_t begin, std::int32_t end) {
    for (std::int32_t i = begin; i < end; ++i) {
        double amplitude = 0.0;
        if (!AmplitudeAtCosine(in.nodeCos, in.baryWeight, in.nodeValue, in.r, in.gridCos[i],
                               amplitude)) {
            return i;
        }
        in.error[i] =
            in.desired == nullptr ? amplitude : (in.desired[i] - amplitude) * in.weight[i];
    }
    return end;
}

}  // namespace zarni::design
