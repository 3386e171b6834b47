#include "design/numerics/cpu_features.h"

namespace zarni::design {

bool CpuSupports(CpuFeature feature) {
    // The compiler's check includes the system's saving of the wide registers; the
    // initialisation makes it safe before the runtime's own constructors have run.
    __builtin_cpu_init();
    switch (feature) {
        case CpuFeature::kAvx:
            return __builtin_cpu_supports("avx") != 0;
        case CpuFeature::kAvx2:
            return __builtin_cpu_supports("avx2") != 0;
        case CpuFeature::kAvx512f:
            return __builtin_cpu_supports("avx512f") != 0;
    }
    return false;
}

}  // namespace zarni::design
