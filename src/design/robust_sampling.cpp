#include "design/robust_sampling.h"

#include <algorithm>
#include <cmath>

#include "design/robust_grid.h"

namespace zarni::design {

namespace {

// Factors multiplied before the product is brought back to [0.5, 1), as for the weights.
constexpr std::int32_t kFactorsPerNormalisation = 8;
// Below this exponent of two a result is no normal double: it is 0.
constexpr int kLowestNormalExponent = -1021;

// Points per block, the share of one thread.
constexpr std::int32_t kBlockPoints = 64;

struct Sampling {
    const RobustInterpolant* interpolant;
    const double* end;
    const double* offset;
    double* out;
    std::int32_t count;
};

void SampleBlock(const Sampling& s, std::int32_t first, std::int32_t last) {
    const RobustInterpolant& interpolant = *s.interpolant;
    const double* end = s.end;
    const double* offset = s.offset;
    double* out = s.out;
    const auto nodes = static_cast<std::int32_t>(interpolant.nodeEnd.size());
    for (std::int32_t i = first; i < last; ++i) {
        double mantissa = 1.0;
        int exponent = 0;
        double sum = 0.0;
        bool hit = false;
        for (std::int32_t k = 0; k < nodes && !hit; k += kFactorsPerNormalisation) {
            const std::int32_t last = std::min(nodes, k + kFactorsPerNormalisation);
            for (std::int32_t j = k; j < last; ++j) {
                const double c = AbscissaDifference(end[i], offset[i], interpolant.nodeEnd[j],
                                                    interpolant.nodeOffset[j]);
                if (c == 0.0) {
                    out[i] = interpolant.nodeValue[j];
                    hit = true;
                    break;
                }
                mantissa = mantissa * c;
                sum = sum + interpolant.baryWeight[j] * interpolant.nodeValue[j] / c;
            }
            int shift = 0;
            mantissa = std::frexp(mantissa, &shift);
            exponent += shift;
        }
        if (hit) {
            continue;
        }
        int shift = 0;
        const double product = std::frexp(mantissa * sum, &shift);
        const long total = static_cast<long>(shift) + exponent + interpolant.weightExponent;
        out[i] = total < kLowestNormalExponent || product == 0.0
                     ? 0.0
                     : std::ldexp(product, static_cast<int>(std::min<long>(total, 1100)));
    }
}

bool SamplingBlock(void* context, std::int32_t block) {
    const auto& s = *static_cast<const Sampling*>(context);
    const std::int32_t first = block * kBlockPoints;
    SampleBlock(s, first, std::min(s.count, first + kBlockPoints));
    return true;
}

}  // namespace

void SampleRobustInterpolant(const RobustInterpolant& interpolant, const double* end,
                             const double* offset, double* out, std::int32_t count,
                             DesignThreads* threads) {
    Sampling s{&interpolant, end, offset, out, count};
    RunBlocks(threads, (count - 1) / kBlockPoints + 1, SamplingBlock, &s);
}

}  // namespace zarni::design
