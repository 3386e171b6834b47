#include "design/error_path.h"
#include "design/robust_grid.h"
#include "design/robust_kernel.h"

namespace zarni::design {

std::int32_t RobustKernelScalar(const RobustErrorInputs& in, std::int32_t begin, std::int32_t end) {
    for (std::int32_t i = begin; i < end; ++i) {
        const double xEnd = in.gridEnd[i];
        const double xOffset = in.gridOffset[i];
        double numerator = 0.0;
        double denominator = 0.0;
        bool hit = false;
        double amplitude = 0.0;
        for (std::int32_t j = 0; j < in.nodes; ++j) {
            const double c = AbscissaDifference(xEnd, xOffset, in.nodeEnd[j], in.nodeOffset[j]);
            if (c == 0.0) {
                hit = true;
                amplitude = in.nodeValue[j];
                break;
            }
            const double q = in.baryWeight[j] / c;
            denominator = denominator + q;
            numerator = numerator + q * in.nodeValue[j];
        }
        if (!hit) {
            if (denominator == 0.0) {
                return i;
            }
            amplitude = numerator / denominator;
        }
        in.error[i] =
            in.desired == nullptr ? amplitude : (in.desired[i] - amplitude) * in.weight[i];
    }
    return end;
}

RobustKernel SelectedRobustKernel() {
    const ErrorKernel kernel = SelectedErrorKernel();
    if (kernel == ErrorKernelAvx512 || kernel == ErrorKernelAvx2) {
        return RobustKernelAvx2;
    }
    if (kernel == ErrorKernelScalar) {
        return RobustKernelScalar;
    }
    return RobustKernelSse2;
}

}  // namespace zarni::design
