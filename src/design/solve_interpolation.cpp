#include "design/solve_interpolation.h"

#include <cmath>

namespace zarni::design {

namespace {

constexpr std::int32_t kNodesPerPass = 15;
constexpr double kSmallestProduct = 0.00001;

}  // namespace

bool SolveInterpolation(Workspace& workspace, std::int32_t r, const std::atomic<bool>* stop) {
    const std::int32_t* extremal = workspace.extremal.data();
    const double* gridCos = workspace.gridCos.data();
    const double* desired = workspace.gridDesired.data();
    const double* weight = workspace.gridWeight.data();
    double* nodeCos = workspace.nodeCos.data();
    double* baryWeight = workspace.baryWeight.data();
    double* nodeValue = workspace.nodeValue.data();

    for (std::int32_t j = 0; j <= r; ++j) {
        nodeCos[j] = gridCos[extremal[j]];
    }
    const std::int32_t stride = (r - 1) / kNodesPerPass + 1;
    for (std::int32_t j = 0; j <= r; ++j) {
        if (stop != nullptr && stop->load(std::memory_order_relaxed)) {
            return false;
        }
        double p = 1.0;
        for (std::int32_t m = 0; m < stride; ++m) {
            for (std::int32_t k = m; k <= r; k += stride) {
                if (k != j) {
                    p = p * ((nodeCos[j] - nodeCos[k]) * 2.0);
                }
            }
        }
        if (std::fabs(p) < kSmallestProduct) {
            p = kSmallestProduct;
        }
        baryWeight[j] = 1.0 / p;
    }
    double numerator = 0.0;
    double denominator = 0.0;
    double sign = 1.0;
    for (std::int32_t j = 0; j <= r; ++j) {
        numerator = numerator + baryWeight[j] * desired[extremal[j]];
        denominator = denominator + sign * baryWeight[j] / weight[extremal[j]];
        sign = -sign;
    }
    // Not guarded: a zero denominator gives an infinite or not-a-number deviation and the
    // design goes on.
    const double deviation = numerator / denominator;
    sign = 1.0;
    for (std::int32_t j = 0; j <= r; ++j) {
        nodeValue[j] = desired[extremal[j]] - sign * deviation / weight[extremal[j]];
        sign = -sign;
    }
    workspace.deviation = deviation;
    return true;
}

}  // namespace zarni::design
