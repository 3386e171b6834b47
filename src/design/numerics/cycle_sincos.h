#pragma once

namespace zarni::design {

// cos(2 pi f) and sin(2 pi f) of f in cycles, within a few units in the last place of 1 (not
// correctly rounded), from plain double operations in a fixed order: the same bits on every build,
// at a fraction of the cost of cos and sin. For measuring finished taps, never for designing them.
// NaN for NaN and infinities.
struct CycleSinCos {
    double cos = 0.0;  // in [-1, 1]
    double sin = 0.0;  // in [-1, 1]
};
CycleSinCos CycleSinCosOf(double f);

// The constants of CycleSinCosOf, for the kernels that do its operations lane by lane.
// Below this many cycles eighths of a cycle are taken off at once; beyond it whole cycles first.
inline constexpr double kCycleReducedLimit = 1073741824.0;  // 2^30
inline constexpr double kCycleEighths = 8.0;
// Added to and taken from a double below 2^51 in magnitude, rounds it to the nearest integer.
inline constexpr double kCycleRoundingShift = 6755399441055744.0;  // 1.5 * 2^52
inline constexpr double kCycleHalfRootTwo = 0.7071067811865476;
// Taylor coefficients of cos(2 pi t) in t^2 and of sin(2 pi t) / t in t^2: for |t| <= 1/16 the
// first term left out is below 2^-55.
inline constexpr double kCycleCos[] = {-19.739208802178716, 64.9393940226683,  -85.45681720669373,
                                       60.24464137187666,   -26.4262567833744, 7.903536371318469,
                                       -1.714390711088672};
inline constexpr double kCycleSin[] = {6.283185307179586,  -41.34170224039976, 81.60524927607506,
                                       -76.70585975306139, 42.058693944897655, -15.09464257682299,
                                       3.819952584848282,  -0.7181223017785006};
// cos and sin of each eighth of a cycle.
inline constexpr double kCycleEighthCos[] = {1.0,  kCycleHalfRootTwo,  0.0, -kCycleHalfRootTwo,
                                             -1.0, -kCycleHalfRootTwo, 0.0, kCycleHalfRootTwo};
inline constexpr double kCycleEighthSin[] = {0.0, kCycleHalfRootTwo,  1.0,  kCycleHalfRootTwo,
                                             0.0, -kCycleHalfRootTwo, -1.0, -kCycleHalfRootTwo};
inline constexpr int kCycleEighthMask = 7;

}  // namespace zarni::design
