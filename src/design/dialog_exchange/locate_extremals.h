#pragma once

#include <cstdint>

#include "design/design_reporter.h"
#include "design/dialog_exchange/workspace.h"

namespace zarni::design {

// Replaces extremal with R + 1 local extrema of gridError. Extrema are collected in foundExtrema;
// while there are too many, one is removed: the smallest of the alternating run that starts the
// list, or, with all alternating and one too many, the smaller of the two ends.
// Fails with "S Error", after ShowProgress("100%"), when fewer than R + 1 extrema are found or the
// grid has fewer than two points.
void LocateExtremals(Workspace& workspace, std::int32_t r, std::int32_t gridSize,
                     DesignReporter& reporter);

}  // namespace zarni::design
