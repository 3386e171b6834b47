#pragma once

namespace zarni::platform {

// The cores this process may run on: those of its affinity mask, bounded by the CPU quota of its
// control group where one is set (rounded up to whole cores). At least 1.
int UsableCores();

}  // namespace zarni::platform
