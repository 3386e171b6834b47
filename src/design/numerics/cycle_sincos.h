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

}  // namespace zarni::design
