#pragma once

#include <atomic>
#include <cstdint>

#include "design/design_reporter.h"
#include "design/dialog_exchange/workspace.h"
#include "design/threads/design_threads.h"

namespace zarni::design {

// gridError[i] = (gridDesired[i] - amplitude at gridFreq[i]) * gridWeight[i] over the whole grid,
// with the grid cosines of PrepareGridCosines, on the error path of SelectedErrorKernel, shared
// among `threads` when given; the bits are those of the scalar order. A zero denominator of the
// amplitude shows "100%" twice (the amplitude's report, then this one) and fails with "CE Error";
// which other points were written by then is open. Returns false, the grid partly written, when
// it finds `stop` set (read between blocks of points).
bool EvaluateError(Workspace& workspace, std::int32_t r, std::int32_t gridSize,
                   DesignReporter& reporter, const std::atomic<bool>* stop = nullptr,
                   DesignThreads* threads = nullptr);

}  // namespace zarni::design
