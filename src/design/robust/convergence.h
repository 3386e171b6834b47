#pragma once

namespace zarni::design {

// The error over the reference is level when (max - min) / max of |E| is below this: the test of
// the dialog's exchange.
inline constexpr double kRobustLevel = 0.0001;

// Flat enough to stop when the deviation no longer grows: round-off then keeps the error from
// getting more level, and the deviation is within about this fraction of the optimum.
inline constexpr double kRobustFlatness = 0.01;

// A shorter design only seeds the reference of a longer one: once its error is flat to this
// fraction its ripples are where they will stay to within a grid step or two, as good a seed as a
// level one (measured from 4095 to 32767 taps: the same iterations of the longer design), at a
// fraction of its iterations.
inline constexpr double kShorterFlatness = 0.1;

}  // namespace zarni::design
