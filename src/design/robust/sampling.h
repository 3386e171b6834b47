#pragma once

#include <cstdint>

#include "design/robust/weights.h"
#include "design/threads/design_threads.h"

namespace zarni::design {

// out[i] = the interpolant at the abscissa end[i] + offset[i] (RobustAbscissa), i = 0 ... count -
// 1, by the first barycentric form (RobustFirstForm): unlike the quotient form of the error
// evaluation it stays accurate inside a wide transition band, where the amplitude of the taps is
// sampled too. Nodes of one value give that value everywhere. The same bits on every build. The
// points are shared among the threads.
void SampleRobustInterpolant(const RobustInterpolant& interpolant, const double* end,
                             const double* offset, double* out, std::int32_t count,
                             DesignThreads* threads);

// The same by RobustFirstForm at every point, whatever the values.
void SampleFirstForm(const RobustInterpolant& interpolant, const double* end, const double* offset,
                     double* out, std::int32_t count, DesignThreads* threads);

}  // namespace zarni::design
