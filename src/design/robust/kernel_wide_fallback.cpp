// The wide entry point where the processor has no registers wider than 128 bits (WebAssembly):
// the CPU check never selects it, and each lane's arithmetic is the same in every kernel, so the
// two-lane kernel stands in with the same bits.
#include "design/robust/kernel.h"

namespace zarni::design {

std::int32_t RobustKernelAvx2(const RobustErrorInputs& in, std::int32_t begin, std::int32_t end) {
    return RobustKernelSse2(in, begin, end);
}

}  // namespace zarni::design
