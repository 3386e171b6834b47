#pragma once

namespace zarni::design {

// cos and sin correctly rounded to nearest for every double (NaN for NaN and infinities,
// sin(-0) = -0), so every build computes the same bits. The engine calls only these.
double cos(double x);
double sin(double x);

}  // namespace zarni::design
