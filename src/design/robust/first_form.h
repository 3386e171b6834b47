#pragma once

#include "design/robust/kernel.h"

namespace zarni::design {

// The interpolant at the abscissa end + offset (RobustAbscissa) by the first barycentric form
// l(x) sum(w v / (x - x_j)), with l(x) = prod (x - x_j) held as a mantissa and a power of two: no
// sum of weights cancels, so it stays accurate where the quotient form loses its denominator's
// digits (inside a wide transition band, beside a band with few nodes). A node met exactly gives
// its value; a result below the normal range is 0. The same bits on every build.
double RobustFirstForm(const RobustNodes& nodes, double end, double offset);

}  // namespace zarni::design
