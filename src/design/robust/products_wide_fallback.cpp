// The wide entry point where the processor has no registers wider than 128 bits (WebAssembly):
// the CPU check never selects it, and each lane's arithmetic is the same in every kernel, so the
// two-lane kernel stands in with the same bits.
#include "design/robust/products.h"

namespace zarni::design {

void RobustProductsAvx2(const RobustProducts& p, std::int32_t first, std::int32_t last) {
    RobustProductsSse2(p, first, last);
}

}  // namespace zarni::design
