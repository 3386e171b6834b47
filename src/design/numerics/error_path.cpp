/*
 * Picks the instruction-set path by letting one process-wide atomic override take precedence over
 * a CPU probe whose result is cached.
 */
#include "design/numerics/error_path.h"

#include <atomic>

#include "design/numerics/cpu_features.h"

namespace zarni::design {

namespace {

// Enumerators count from 0, so -1 cannot collide with a stored path.
constexpr int kNotForced = -1;
std::atomic<int> forcedPath{kNotForced};

}  // namespace

bool ErrorPathSupported(ErrorPath path) {
    switch (path) {
        case ErrorPath::kScalar:
        case ErrorPath::kSse2:  // every build targets SSE2
            return true;
        case ErrorPath::kAvx2:
            return CpuSupports(CpuFeature::kAvx2);
        case ErrorPath::kAvx512:
            // AVX-512F alone is not enough: without AVX2 this path is refused.
            return CpuSupports(CpuFeature::kAvx2) && CpuSupports(CpuFeature::kAvx512f);
    }
    return false;
}

ErrorPath SelectedErrorPath() {
    // Relaxed order suffices because the integer is the whole message; no other data is published
    // with it.
    const int forced = forcedPath.load(std::memory_order_relaxed);
    if (forced != kNotForced) {
        return static_cast<ErrorPath>(forced);
    }
    // Probed once, on the first unforced call, so forcing and unforcing never changes it.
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
