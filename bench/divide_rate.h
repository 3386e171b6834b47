// The measured cost of one vector division, the floor of the error kernels.
#pragma once

namespace zarni::design::bench {

// Nanoseconds per vdivpd of four lanes over `divisions` independent divisions, the least time one
// division occupies the divider. Only on a CPU and system with AVX2.
double DivideNanosecondsAvx2(long divisions);

}  // namespace zarni::design::bench
