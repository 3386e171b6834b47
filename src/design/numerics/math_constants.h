#pragma once

namespace zarni::design {

// The engine forms every angle from these two literals, so every build gets the same angles.
inline constexpr double kPi = 3.141592653589793;
inline constexpr double kTwoPi = 6.283185307179586;

}  // namespace zarni::design
