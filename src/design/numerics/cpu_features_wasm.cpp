#include "design/numerics/cpu_features.h"

namespace zarni::design {

// WebAssembly's vectors are 128 bits wide: the SSE2 kernels are the widest that run.
bool CpuSupports(CpuFeature) {
    return false;
}

}  // namespace zarni::design
