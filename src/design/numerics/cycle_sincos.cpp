#include "design/numerics/cycle_sincos.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace zarni::design {

namespace {

// Below this many cycles eighths of a cycle are taken off at once; beyond it whole cycles first.
constexpr double kReducedLimit = 1073741824.0;  // 2^30
constexpr double kEighths = 8.0;
// Added to and taken from a double below 2^51 in magnitude, rounds it to the nearest integer.
constexpr double kRoundingShift = 6755399441055744.0;  // 1.5 * 2^52
constexpr double kHalfRootTwo = 0.7071067811865476;
// Taylor coefficients of cos(2 pi t) in t^2 and of sin(2 pi t) / t in t^2: for |t| <= 1/16 the
// first term left out is below 2^-55.
constexpr double kCos[] = {-19.739208802178716, 64.9393940226683,  -85.45681720669373,
                           60.24464137187666,   -26.4262567833744, 7.903536371318469,
                           -1.714390711088672};
constexpr double kSin[] = {6.283185307179586,  -41.34170224039976, 81.60524927607506,
                           -76.70585975306139, 42.058693944897655, -15.09464257682299,
                           3.819952584848282,  -0.7181223017785006};
// cos and sin of each eighth of a cycle.
constexpr double kEighthCos[] = {1.0,  kHalfRootTwo,  0.0, -kHalfRootTwo,
                                 -1.0, -kHalfRootTwo, 0.0, kHalfRootTwo};
constexpr double kEighthSin[] = {0.0, kHalfRootTwo,  1.0,  kHalfRootTwo,
                                 0.0, -kHalfRootTwo, -1.0, -kHalfRootTwo};
constexpr std::int64_t kEighthMask = 7;

}  // namespace

CycleSinCos CycleSinCosOf(double f) {
    if (!std::isfinite(f)) {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        return {nan, nan};
    }
    if (!(std::fabs(f) < kReducedLimit)) {
        f = std::fmod(f, 1.0);  // exact
    }
    // f = n / 8 + t with |t| <= 1 / 16, both exact.
    const double n = (f * kEighths + kRoundingShift) - kRoundingShift;
    const double t = f - n / kEighths;
    const double u = t * t;
    double c = kCos[6];
    for (int k = 5; k >= 0; --k) {
        c = kCos[k] + u * c;
    }
    c = 1.0 + u * c;
    double s = kSin[7];
    for (int k = 6; k >= 0; --k) {
        s = kSin[k] + u * s;
    }
    s = t * s;
    const auto eighth = static_cast<std::size_t>(static_cast<std::int64_t>(n) & kEighthMask);
    const double ca = kEighthCos[eighth];
    const double sa = kEighthSin[eighth];
    return {ca * c - sa * s, sa * c + ca * s};
}

}  // namespace zarni::design
