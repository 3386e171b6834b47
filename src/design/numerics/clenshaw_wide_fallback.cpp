// The wide entry point where the processor has no registers wider than 128 bits (WebAssembly):
// the CPU check never selects it, and each lane's arithmetic is the same in every kernel, so the
// scalar kernel stands in with the same bits.
#include "design/numerics/clenshaw_kernel.h"

namespace zarni::design {

void ClenshawAvx2(const double* series, std::size_t terms, const double* x, double* next,
                  double* after) {
    ClenshawScalar(series, terms, x, next, after);
}

}  // namespace zarni::design
