#pragma once

#include <cstdint>

#include "design/robust/weights.h"
#include "design/threads/design_threads.h"

namespace zarni::design {

// The interval of abscissas the bands cover: x from xLow to xHigh, -1 <= xLow < xHigh <= 1.
struct AbscissaSpan {
    double low = -1.0;
    double high = 1.0;
};

// out[i] = the interpolant at the abscissa end[i] + offset[i] (RobustAbscissa), i = 0 ... count -
// 1, for bands that leave an end of the axis uncovered. There the first form, sampled far outside
// the nodes, is wrong by the size of the Lagrange terms, which grow with the distance much faster
// than the interpolant. Instead the Chebyshev coefficients c_j of P(y), y = (x - mid) / half on
// the span, come from P at the span's R + 1 Chebyshev points of the first kind
// (SampleFirstForm, among the nodes); those within m 2^-52 of the largest, rounding alone,
// and c_R are dropped, and every out[i] is Clenshaw's recurrence of the rest at its y: its rounding
// follows the decay of the coefficients. Angles are reduced exactly in integers; the same bits on
// every build and thread count. The points and the coefficients are shared among the threads.
void SampleRobustByChebyshev(const RobustInterpolant& interpolant, AbscissaSpan span,
                             const double* end, const double* offset, double* out,
                             std::int32_t count, DesignThreads* threads);

}  // namespace zarni::design
