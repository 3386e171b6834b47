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

// The true optimum: the largest weighted error on the continuum of the bands within this fraction
// of |delta|. The exchange then runs on the grid with the true peaks of the error added to it.
inline constexpr double kContinuumTolerance = 1e-6;

// While the peaks are refined the exchange levels to this, well inside kContinuumTolerance, or
// until the deviation stops growing, where round-off keeps it from getting more level.
inline constexpr double kContinuumLevel = 1e-7;

// Rounds of refinement at most: each adds the peaks of the last interpolant to the grid, and the
// excess of the largest error over |delta| falls about as its square from round to round.
inline constexpr std::int32_t kContinuumRounds = 8;

// A round whose excess is not below this share of the last one's has met round-off (a deviation
// of 1e-9 beside a gain of 1 leaves an excess of a few 1e-6): the refinement ends there.
inline constexpr double kContinuumGain = 0.5;

}  // namespace zarni::design
