// The wide pass where the processor has no AVX (WebAssembly): the CPU check never selects it.
// It runs the same butterflies one point per 128-bit register, reading each twiddle's pair of
// factors from the wide layout, so the bits are those of the wide pass.
#include "display/fft_avx.h"
#include "display/fft_pass.h"
#include "display/fft_sse2.h"

namespace zarni::display {

void RadixFourAvx(Complex* data, std::size_t n, std::size_t half, const double* cos,
                  const double* sin) {
    const auto stage = [cos, sin](std::size_t h) { return Side{cos + 2 * h, sin + 2 * h}; };
    RadixFourPass<Sse2>(data, n, half, stage(half), stage(2 * half));
}

}  // namespace zarni::display
