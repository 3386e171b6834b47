#include "design/numerics/error_path.h"

#include <atomic>

namespace zarni::design {

namespace {

constexpr int kNotForced = -1;
std::atomic<int> forcedPath{kNotForced};

}  // namespace

bool ErrorPathSupported(ErrorPath path) {
    switch (path) {
        case ErrorPath::kScalar:
        case ErrorPath::kSse2:  // every build targets SSE2
            return true;
        case ErrorPath::kAvx2:
            // The compiler's check includes the system's saving of the wide registers; the
            // initialisation makes it safe before the runtime's own constructors have run.
            __builtin_cpu_init();
            return __builtin_cpu_supports("avx2") != 0;
        case ErrorPath::kAvx512:
            __builtin_cpu_init();
            return __builtin_cpu_supports("avx2") != 0 && __builtin_cpu_supports("avx512f") != 0;
    }
    return false;
}

ErrorPath SelectedErrorPath() {
    const int forced = forcedPath.load(std::memory_order_relaxed);
    if (forced != kNotForced) {
        return static_cast<ErrorPath>(forced);
    }
    static const ErrorPath widest = ErrorPathSupported(ErrorPath::kAvx512) ? ErrorPath::kAvx512
                                    : ErrorPathSupported(ErrorPath::kAvx2) ? ErrorPath::kAvx2
                                                                           : ErrorPath::kSse2;
    return widest;
}

void ForceErrorPath(ErrorPath path) {
    forcedPath.store(static_cast<int>(path), std::memory_order_relaxed);
}

void UnforceErrorPath() {
    forcedPath.store(kNotForced, std::memory_order_relaxed);
}

}  // namespace zarni::design
