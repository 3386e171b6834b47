#include <cmath>

#include "design/numerics/error_path.h"
#include "design/robust/first_form.h"
#include "design/robust/grid.h"
#include "design/robust/kernel.h"

namespace zarni::design {

std::int32_t RobustKernelScalar(const RobustErrorInputs& in, std::int32_t begin, std::int32_t end) {
    const RobustNodes& nodes = in.nodes;
    for (std::int32_t i = begin; i < end; ++i) {
        const double xEnd = in.gridEnd[i];
        const double xOffset = in.gridOffset[i];
        double numerator = 0.0;
        double denominator = 0.0;
        double spread = 0.0;       // sum |w / c|
        double valueSpread = 0.0;  // sum |w v / c|
        bool hit = false;
        double amplitude = 0.0;
        for (std::int32_t j = 0; j < nodes.count; ++j) {
            const double c = AbscissaDifference(xEnd, xOffset, nodes.end[j], nodes.offset[j]);
            if (c == 0.0) {
                hit = true;
                amplitude = nodes.value[j];
                break;
            }
            const double q = nodes.baryWeight[j] / c;
            denominator = denominator + q;
            const double term = q * nodes.value[j];
            numerator = numerator + term;
            spread = spread + std::fabs(q);
            valueSpread = valueSpread + std::fabs(term);
        }
        if (!hit) {
            amplitude = denominator != 0.0 ? numerator / denominator : 0.0;
            const double w = in.weight != nullptr ? in.weight[i] : 1.0;
            if (denominator == 0.0 || ((spread * std::fabs(amplitude)) * w) * kQuotientRounding >
                                          std::fabs(denominator) * std::fabs(nodes.deviation)) {
                // The first form's error grows with sum |w v / c|, the quotient's with
                // sum |w / c| |P|: the first where it is the smaller by half.
                const double first = RobustFirstForm(nodes, xEnd, xOffset);
                if (denominator == 0.0 || valueSpread < 0.5 * spread * std::fabs(first)) {
                    amplitude = first;
                }
                if (denominator == 0.0 && !std::isfinite(amplitude)) {
                    return i;
                }
            }
        }
        in.error[i] =
            in.desired == nullptr ? amplitude : (in.desired[i] - amplitude) * in.weight[i];
    }
    return end;
}

bool RobustFinishLane(const RobustErrorInputs& in, std::int32_t p, bool apart, double amplitude,
                      double spread, double valueSpread) {
    const RobustNodes& nodes = in.nodes;
    const double xEnd = in.gridEnd[p];
    const double xOffset = in.gridOffset[p];
    double a = amplitude;
    if (apart) {
        // A node met gives its value, as the scalar kernel's first zero difference does; no
        // division is needed to find it. At most one node differs from the point by 0: a search
        // among nodes descending in abscissa, as a reference ascending in frequency gives them,
        // finds it, and a scan finds it in any other order.
        std::int32_t j = -1;
        for (std::int32_t low = 0, high = nodes.count; low < high;) {
            const std::int32_t middle = low + (high - low) / 2;
            const double c =
                AbscissaDifference(xEnd, xOffset, nodes.end[middle], nodes.offset[middle]);
            if (c == 0.0) {
                j = middle;
                break;
            }
            if (c > 0.0) {
                high = middle;  // the point lies above this node: among the earlier ones
            } else {
                low = middle + 1;
            }
        }
        for (std::int32_t k = 0; j < 0 && k < nodes.count; ++k) {
            if (AbscissaDifference(xEnd, xOffset, nodes.end[k], nodes.offset[k]) == 0.0) {
                j = k;
            }
        }
        if (j < 0) {
            return RobustKernelScalar(in, p, p + 1) == p + 1;
        }
        a = nodes.value[j];
    } else {
        const double first = RobustFirstForm(nodes, xEnd, xOffset);
        if (valueSpread < 0.5 * spread * std::fabs(first)) {
            a = first;
        }
    }
    in.error[p] = in.desired == nullptr ? a : (in.desired[p] - a) * in.weight[p];
    return true;
}

RobustKernel SelectedRobustKernel() {
    switch (SelectedErrorPath()) {
        case ErrorPath::kAvx512:
        case ErrorPath::kAvx2:
            return RobustKernelAvx2;
        case ErrorPath::kScalar:
            return RobustKernelScalar;
        case ErrorPath::kSse2:
            break;
    }
    return RobustKernelSse2;
}

}  // namespace zarni::design
