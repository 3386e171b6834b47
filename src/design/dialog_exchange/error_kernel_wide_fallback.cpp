// The wide entry points where the processor has no registers wider than 128 bits (WebAssembly):
// the CPU check never selects them, and each lane's arithmetic is the same in every kernel, so
// the two-lane kernel stands in with the same bits.
#include "design/dialog_exchange/error_kernel.h"

namespace zarni::design {

std::int32_t ErrorKernelAvx2(const ErrorInputs& in, std::int32_t begin, std::int32_t end) {
    return ErrorKernelSse2(in, begin, end);
}

std::int32_t ErrorKernelAvx512(const ErrorInputs& in, std::int32_t begin, std::int32_t end) {
    return ErrorKernelSse2(in, begin, end);
}

}  // namespace zarni::design
