#include "display/fft_path.h"

#include <atomic>

namespace zarni::display {

namespace {

constexpr int kNotForced = -1;
std::atomic<int> forcedPath{kNotForced};

}  // namespace

bool FftPathSupported(FftPath path) {
    switch (path) {
        case FftPath::kSse2:  // every build targets SSE2
            return true;
        case FftPath::kAvx:
            // The compiler's check includes the system's saving of the wide registers; the
            // initialisation makes it safe before the runtime's own constructors have run.
            __builtin_cpu_init();
            return __builtin_cpu_supports("avx") != 0;
    }
    return false;
}

FftPath SelectedFftPath() {
    const int forced = forcedPath.load(std::memory_order_relaxed);
    if (forced != kNotForced) {
        return static_cast<FftPath>(forced);
    }
    static const FftPath widest = FftPathSupported(FftPath::kAvx) ? FftPath::kAvx : FftPath::kSse2;
    return widest;
}

void ForceFftPath(FftPath path) {
    forcedPath.store(static_cast<int>(path), std::memory_order_relaxed);
}

void UnforceFftPath() {
    forcedPath.store(kNotForced, std::memory_order_relaxed);
}

}  // namespace zarni::display
