#pragma once

namespace zarni::display {

// The instruction set of the transform's butterflies. Every path gives the same bits.
enum class FftPath { kSse2, kAvx };

// Whether this CPU and system can run the path.
bool FftPathSupported(FftPath path);

// The widest supported path, unless a path was forced.
FftPath SelectedFftPath();

// For tests and benchmarks: every later transform uses `path`, which must be supported.
void ForceFftPath(FftPath path);
// Back to the widest supported path.
void UnforceFftPath();

}  // namespace zarni::display
