#pragma once

namespace zarni::dialog {

// The desired values of differentiators and Hilbert transformers are whole numbers up to this.
inline constexpr double kLargestRaisedDesired = 2147483647;

}  // namespace zarni::dialog
