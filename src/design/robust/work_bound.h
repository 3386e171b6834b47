#pragma once

#include <cstdint>

#include "design/work_bound.h"

namespace zarni::design {

// Most bytes the robust exchange holds for one design, its shorter designs included: the bound of
// the dialog's workspace.
inline constexpr std::uint64_t kMaxRobustWorkspaceBytes = kMaxWorkspaceBytes;

// Most divisions one iteration may take, G (R + 1) in the error evaluation and (R + 1)^2 in the
// interpolation counted alike. 32767 taps at density 16 take 4.3e9; on eight threads with AVX2
// one such iteration takes about half a second, and the reference of the half-length design
// levels it in a few iterations. A design above it fails as an exhausted resource.
inline constexpr std::uint64_t kMaxRobustIterationDivisions = std::uint64_t{1} << 33;

}  // namespace zarni::design
