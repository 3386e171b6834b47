#pragma once

#include <atomic>
#include <cstdint>

#include "design/design_reporter.h"
#include "design/workspace.h"

namespace zarni::design {

// Work units (divisions) of the error evaluation per thread beyond the first: below twice this a
// design evaluates on the caller's thread alone.
inline constexpr std::uint64_t kErrorDivisionsPerThread = std::uint64_t{1} << 20;

// gridError[i] = (gridDesired[i] - amplitude at gridFreq[i]) * gridWeight[i] over the whole grid,
// with the grid cosines of PrepareGridCosines, on the error path of SelectedErrorKernel and on
// threads for large grids; the bits are those of the scalar order. A zero denominator of the
// amplitude shows "100%" twice (the amplitude's report, then this one) and fails with "CE Error";
// which other points were written by then is open. Returns false, the grid partly written, when
// it finds `stop` set (read between blocks of points).
bool EvaluateError(Workspace& workspace, std::int32_t r, std::int32_t gridSize,
                   DesignReporter& reporter, const std::atomic<bool>* stop = nullptr);

}  // namespace zarni::design
