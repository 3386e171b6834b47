/*
 * Scans the error curve for positive local maxima and negative local minima, in ascending grid
 * order, then has PruneExtrema cut the list to R + 1.
 */
#include "design/dialog_exchange/locate_extremals.h"

#include "design/design_failure.h"
#include "design/dialog_exchange/prune_extrema.h"
#include "design/failure_texts.h"

namespace zarni::design {

void LocateExtremals(Workspace& workspace, std::int32_t r, std::int32_t gridSize,
                     DesignReporter& reporter) {
    auto& found = workspace.foundExtrema;
    const double* e = workspace.gridError.data();
    found.clear();
    // Both ends compare with a neighbour; a one-point grid has none and cannot hold R + 1 >= 2.
    if (gridSize < 2) {
        reporter.ShowProgress("100%");
        throw DesignFailure(kExtremalSearchText);
    }
    if ((e[0] > 0 && e[1] < e[0]) || (e[0] < 0 && e[1] > e[0])) {
        found.push_back(0);
    }
    for (std::int32_t i = 1; i <= gridSize - 2; ++i) {
        // Loose on the left and strict on the right, so a plateau counts once, at its last point:
        // 1, 3, 3, 2 yields only the second 3. The sign tests keep out zeros, which pruning cannot
        // take.
        if ((e[i] >= e[i - 1] && e[i] > e[i + 1] && e[i] > 0) ||
            (e[i] <= e[i - 1] && e[i] < e[i + 1] && e[i] < 0)) {
            found.push_back(i);
        }
    }
    const std::int32_t last = gridSize - 1;
    if ((e[last] > 0 && e[last] > e[last - 1]) || (e[last] < 0 && e[last] < e[last - 1])) {
        found.push_back(last);
    }

    // Widened to 64 bits so that r + 1 cannot overflow.
    if (static_cast<std::int64_t>(found.size()) < std::int64_t{r} + 1) {
        reporter.ShowProgress("100%");
        throw DesignFailure(kExtremalSearchText);
    }
    PruneExtrema(workspace, r);
}

}  // namespace zarni::design
