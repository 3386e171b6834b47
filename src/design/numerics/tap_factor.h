#pragma once

#include <cstdint>

#include "design/numerics/math_constants.h"
#include "design/numerics/sincos.h"

namespace zarni::design {

// The case factor Q at k / N that turns a sample of the approximation into one of the amplitude:
// 1 symmetric odd, cos(k pi / N) symmetric even, sin(k 2 pi / N) antisymmetric odd,
// sin(k pi / N) antisymmetric even.
inline double TapFactor(std::int32_t k, std::int32_t order, bool symmetric, bool oddLength) {
    const double length = order;
    if (symmetric) {
        return oddLength ? 1.0 : cos((k * kPi) / length);
    }
    return oddLength ? sin((k * kTwoPi) / length) : sin((k * kPi) / length);
}

}  // namespace zarni::design
