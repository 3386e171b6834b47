#pragma once

#include <cstdint>

#include "design/derive_case.h"
#include "design/dialog_exchange/workspace.h"

namespace zarni::design {

// The first extremal set: extremal[j] = j * (G - 1) / R for j = 0 ... R, formed in 64 bits.
void SpreadExtremals(Workspace& workspace, const DesignCase& design);

}  // namespace zarni::design
