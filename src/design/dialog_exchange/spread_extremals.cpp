/*
 * Seeds the extremal set with near-evenly spaced grid indices, first and last included.
 */
#include "design/dialog_exchange/spread_extremals.h"

namespace zarni::design {

void SpreadExtremals(Workspace& workspace, const DesignCase& design) {
    const std::int32_t r = design.r;
    for (std::int32_t j = 0; j <= r; ++j) {
        // Division truncates: gridSize 10 and r 4 give 0, 2, 4, 6, 9.
        const std::int64_t index = std::int64_t{j} * (design.gridSize - 1) / r;
        workspace.extremal[j] = static_cast<std::int32_t>(index);
    }
}

}  // namespace zarni::design
