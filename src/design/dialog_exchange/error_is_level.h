#pragma once

#include <cstdint>

#include "design/dialog_exchange/workspace.h"

namespace zarni::design {

// The exchange has converged when the largest and smallest |gridError| over the extremal set
// differ by less than 0.0001 of the largest. A largest of 0 gives no number and is not level.
bool ErrorIsLevel(const Workspace& workspace, std::int32_t r);

}  // namespace zarni::design
