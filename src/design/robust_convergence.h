#pragma once

namespace zarni::design {

// The error over the reference is level when (max - min) / max of |E| is below this: the test of
// the dialog's exchange.
inline constexpr double kRobustLevel = 0.0001;

// Flat enough to stop when the deviation no longer grows: round-off then keeps the error from
// getting more level, and the deviation is within about this fraction of the optimum.
inline constexpr double kRobustFlatness = 0.01;

}  // namespace zarni::design
