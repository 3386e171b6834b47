#pragma once

namespace zarni::design {

// The instruction set of the error evaluation, the taps' amplitude, the cosines and sines on
// lanes and the barycentric weights' products. Every path gives the same bits.
enum class ErrorPath { kScalar, kSse2, kAvx2, kAvx512 };

// Whether this CPU and system can run the path.
bool ErrorPathSupported(ErrorPath path);

// The widest supported path, unless a path was forced.
ErrorPath SelectedErrorPath();

// For tests and benchmarks: every later evaluation uses `path`, which must be supported.
void ForceErrorPath(ErrorPath path);
// Back to the widest supported path.
void UnforceErrorPath();

}  // namespace zarni::design
