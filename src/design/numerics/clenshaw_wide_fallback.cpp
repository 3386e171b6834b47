// The wide entry points where the processor has no registers wider than 128 bits (WebAssembly):
// the CPU check never selects them, and each lane's arithmetic is the same in every kernel, so
// the scalar kernels stand in with the same bits.
#include "design/numerics/clenshaw_kernel.h"

namespace zarni::design {

void ReducedAvx2(const AmplitudeSeries& s, const double* x, double* out) {
    ReducedScalar(s, x, out);
}

void AmplitudeAvx2(const AmplitudeSeries& s, const double* freq, double* out) {
    AmplitudeScalar(s, freq, out);
}

}  // namespace zarni::design
