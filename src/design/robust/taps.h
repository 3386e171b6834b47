#pragma once

#include <cstdint>
#include <span>

#include "design/threads/design_threads.h"

namespace zarni::design {

// The taps from the amplitude samples A[k] at k / N, k = 0 ... N / 2, with the case factor
// restored: the sums of SampleImpulseResponse (its meaning and sign, each sum built in increasing
// k), but every angle k (n - M) 2 pi / N is reduced exactly in integers, as k (2 n - N + 1) modulo
// 2 N steps of pi / N, and its cosine or sine read from a table of the 2 N steps made once: no
// sine or cosine per term, and no angle that grows with k. Needs samples.size() >
// N / 2 and taps.size() >= N. The taps are shared among the threads.
void RobustImpulseResponse(std::int32_t order, std::span<const double> samples, bool symmetric,
                           std::span<double> taps, DesignThreads* threads);

}  // namespace zarni::design
