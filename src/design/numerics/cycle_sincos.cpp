#include "design/numerics/cycle_sincos.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace zarni::design {

CycleSinCos CycleSinCosOf(double f) {
    if (!std::isfinite(f)) {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        return {nan, nan};
    }
    if (!(std::fabs(f) < kCycleReducedLimit)) {
        f = std::fmod(f, 1.0);  // exact
    }
    // f = n / 8 + t with |t| <= 1 / 16, both exact.
    const double n = (f * kCycleEighths + kCycleRoundingShift) - kCycleRoundingShift;
    const double t = f - n / kCycleEighths;
    const double u = t * t;
    double c = kCycleCos[6];
    for (int k = 5; k >= 0; --k) {
        c = kCycleCos[k] + u * c;
    }
    c = 1.0 + u * c;
    double s = kCycleSin[7];
    for (int k = 6; k >= 0; --k) {
        s = kCycleSin[k] + u * s;
    }
    s = t * s;
    const auto eighth = static_cast<std::size_t>(static_cast<std::int64_t>(n) & kCycleEighthMask);
    const double ca = kCycleEighthCos[eighth];
    const double sa = kCycleEighthSin[eighth];
    return {ca * c - sa * s, sa * c + ca * s};
}

}  // namespace zarni::design
