#include "design/robust/chebyshev.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "design/numerics/math_constants.h"
#include "design/numerics/sincos.h"
#include "design/robust/sampling.h"

namespace zarni::design {

namespace {

// 2^-52, the spacing of doubles at 1.
constexpr double kRoundingUnit = 0x1p-52;
// Points or coefficients per block, the share of one thread.
constexpr std::int32_t kBlockItems = 32;

struct Chebyshev {
    const double* values;  // P at the Chebyshev points, M of them
    const double* table;   // cos (t pi / 2M), t = 0 ... 4M - 1
    double* coefficients;  // c_j, j = 0 ... M - 1
    std::int32_t m;
};

// c_j = (2 / M) sum over k of P(y_k) cos (j (2k + 1) pi / 2M), c_0 half of it.
bool CoefficientBlock(void* context, std::int32_t block) {
    const auto& ch = *static_cast<const Chebyshev*>(context);
    const std::int64_t steps = 4 * std::int64_t{ch.m};
    const std::int32_t last = std::min(ch.m, (block + 1) * kBlockItems);
    for (std::int32_t j = block * kBlockItems; j < last; ++j) {
        double sum = 0.0;
        for (std::int32_t k = 0; k < ch.m; ++k) {
            const std::int64_t t = (std::int64_t{j} * (2 * std::int64_t{k} + 1)) % steps;
            sum = sum + ch.values[k] * ch.table[t];
        }
        const double scale = 2.0 / ch.m;
        ch.coefficients[j] = j == 0 ? 0.5 * (scale * sum) : scale * sum;
    }
    return true;
}

struct Clenshaw {
    const double* coefficients;
    std::int32_t m;
    double mid;
    double half;
    const double* end;
    const double* offset;
    double* out;
    std::int32_t count;
};

bool ClenshawBlock(void* context, std::int32_t block) {
    const auto& cl = *static_cast<const Clenshaw*>(context);
    const std::int32_t last = std::min(cl.count, (block + 1) * kBlockItems);
    for (std::int32_t i = block * kBlockItems; i < last; ++i) {
        const double y = ((cl.end[i] - cl.mid) + cl.offset[i]) / cl.half;
        double b1 = 0.0;
        double b2 = 0.0;
        for (std::int32_t j = cl.m - 1; j >= 1; --j) {
            const double b0 = cl.coefficients[j] + 2.0 * y * b1 - b2;
            b2 = b1;
            b1 = b0;
        }
        cl.out[i] = cl.coefficients[0] + y * b1 - b2;
    }
    return true;
}

}  // namespace

void SampleRobustByChebyshev(const RobustInterpolant& interpolant, AbscissaSpan span,
                             const double* end, const double* offset, double* out,
                             std::int32_t count, DesignThreads* threads) {
    const auto m = static_cast<std::int32_t>(interpolant.nodeEnd.size());
    const double mid = 0.5 * (span.high + span.low);
    const double half = 0.5 * (span.high - span.low);
    const std::int64_t steps = 4 * std::int64_t{m};
    std::vector<double> table(static_cast<std::size_t>(steps));
    const double quarterTurns = 2.0 * m;
    for (std::int64_t t = 0; t < steps; ++t) {
        table[static_cast<std::size_t>(t)] = cos(kPi * (static_cast<double>(t) / quarterTurns));
    }
    // The Chebyshev points of the span, as end + offset.
    std::vector<double> pointEnd(static_cast<std::size_t>(m));
    std::vector<double> pointOffset(static_cast<std::size_t>(m));
    for (std::int32_t k = 0; k < m; ++k) {
        const double x = mid + half * table[static_cast<std::size_t>(2 * k + 1)];
        pointEnd[static_cast<std::size_t>(k)] = x >= 0.0 ? 1.0 : -1.0;
        pointOffset[static_cast<std::size_t>(k)] = x - pointEnd[static_cast<std::size_t>(k)];
    }
    std::vector<double> values(static_cast<std::size_t>(m));
    SampleFirstForm(interpolant, pointEnd.data(), pointOffset.data(), values.data(), m, threads);
    std::vector<double> coefficients(static_cast<std::size_t>(m));
    Chebyshev ch{values.data(), table.data(), coefficients.data(), m};
    RunBlocks(threads, (m - 1) / kBlockItems + 1, CoefficientBlock, &ch);
    // Coefficients within the rounding of the sums are noise, which far outside the span T_j
    // would raise above everything the taps can hold (for equal values, all but c_0).
    double largest = 0.0;
    for (const double c : coefficients) {
        largest = std::max(largest, std::fabs(c));
    }
    const double noise = kRoundingUnit * m * largest;
    for (double& c : coefficients) {
        if (std::fabs(c) <= noise) {
            c = 0.0;
        }
    }
    // R + 1 values of a polynomial of degree R - 1: c_R is rounding alone.
    Clenshaw cl{coefficients.data(), m - 1, mid, half, end, offset, out, count};
    RunBlocks(threads, (count - 1) / kBlockItems + 1, ClenshawBlock, &cl);
}

}  // namespace zarni::design
