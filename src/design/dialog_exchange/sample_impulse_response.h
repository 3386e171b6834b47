#pragma once

#include <cstdint>
#include <span>

#include "design/threads/design_threads.h"

namespace zarni::design {

// The inverse transform of the amplitude samples A = tapSample (A[k] at k / N) into the N taps of
// a symmetric (cosine sums) or antisymmetric (sine sums) impulse response; each sum is built in
// increasing k. Needs tapSample.size() > N / 2 and impulseResponse.size() >= N. Cannot fail.
// The taps are shared among `threads` when given. With scratch room for (N - 1) / 2 values the
// sines or cosines of a tap are filled on the selected path's lanes, and odd lengths compute about
// a quarter fewer of them (the same bits); more room lets more threads share the work.
void SampleImpulseResponse(std::int32_t order, std::span<const double> tapSample, bool symmetric,
                           std::span<double> impulseResponse, DesignThreads* threads = nullptr,
                           std::span<double> scratch = {});

}  // namespace zarni::design
