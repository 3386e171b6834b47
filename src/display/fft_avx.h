#pragma once

#include <cstddef>

#include "display/fft.h"

namespace zarni::display {

// Stages `half` and 2 half of a block in one pass, two neighbouring twiddles k, k + 1 per
// instruction: the butterflies of Fft's own pass, each lane with the same operations, so the same
// bits. half even, at least 2. cos and sin hold each twiddle's factors as pairs: {cos, cos} and
// {sin, −sin} of twiddle i at 2 i, stage h's twiddle k at i = h + k.
void RadixFourAvx(Complex* data, std::size_t n, std::size_t half, const double* cos,
                  const double* sin);

}  // namespace zarni::display
