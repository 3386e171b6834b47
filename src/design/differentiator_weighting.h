#pragma once

namespace zarni::design {

// The differentiator weighting: desired values up to this keep their weight.
inline constexpr double kDifferentiatorStopLevel = 0.0001;

}  // namespace zarni::design
