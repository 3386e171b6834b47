#include "display/fft_path.h"

#include <atomic>

#include "design/numerics/cpu_features.h"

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
            return design::CpuSupports(design::CpuFeature::kAvx);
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
