#include "design/robust/first_form.h"

#include <algorithm>
#include <cmath>

#include "design/robust/grid.h"

namespace zarni::design {

namespace {

// Factors multiplied before the product is brought back to [0.5, 1), as for the weights.
constexpr std::int32_t kFactorsPerNormalisation = 8;
// Below this exponent of two a result is no normal double: it is 0.
constexpr int kLowestNormalExponent = -1021;
// Above this exponent of two a result is infinite whatever its mantissa.
constexpr long kBeyondRangeExponent = 1100;

}  // namespace

double RobustFirstForm(const RobustNodes& nodes, double end, double offset) {
    double mantissa = 1.0;
    int exponent = 0;
    double sum = 0.0;
    for (std::int32_t k = 0; k < nodes.count; k += kFactorsPerNormalisation) {
        const std::int32_t last = std::min(nodes.count, k + kFactorsPerNormalisation);
        for (std::int32_t j = k; j < last; ++j) {
            const double c = AbscissaDifference(end, offset, nodes.end[j], nodes.offset[j]);
            if (c == 0.0) {
                return nodes.value[j];
            }
            mantissa = mantissa * c;
            sum = sum + nodes.baryWeight[j] * nodes.value[j] / c;
        }
        int shift = 0;
        mantissa = std::frexp(mantissa, &shift);
        exponent += shift;
    }
    int shift = 0;
    const double product = std::frexp(mantissa * sum, &shift);
    const long total = static_cast<long>(shift) + exponent + nodes.weightExponent;
    return total < kLowestNormalExponent || product == 0.0
               ? 0.0
               : std::ldexp(product, static_cast<int>(std::min(total, kBeyondRangeExponent)));
}

}  // namespace zarni::design
