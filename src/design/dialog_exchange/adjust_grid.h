#pragma once

#include <cstdint>

#include "design/derive_case.h"
#include "design/dialog_exchange/workspace.h"
#include "design/differentiator_weighting.h"

namespace zarni::design {

// Reshapes the grid for the case of the design: the differentiator weighting (weight divided by
// the frequency where the desired value exceeds 0.0001), then desired / Q(f) and Q(f) * weight with
// Q = cos(pi f) symmetric even, sin(2 pi f) antisymmetric odd, sin(pi f) antisymmetric even.
// Overwrites gridError. Sets hiddenError from the points where Q(f) is not 0 but Q(f) * weight
// falls below the smallest normal double.
void AdjustGrid(Workspace& workspace, const DesignCase& design);

// gridCos[i] = cos(2 pi gridFreq[i]): the grid frequencies do not change during the exchange.
void PrepareGridCosines(Workspace& workspace, std::int32_t gridSize);

}  // namespace zarni::design
