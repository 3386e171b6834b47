#pragma once

namespace zarni::design {

// The wide vector extensions a kernel may be chosen for.
enum class CpuFeature { kAvx, kAvx2, kAvx512f };

// Whether this processor and its system run the extension. The answer is a build choice: x86
// builds ask the CPU, WebAssembly has no registers wider than 128 bits.
bool CpuSupports(CpuFeature feature);

}  // namespace zarni::design
