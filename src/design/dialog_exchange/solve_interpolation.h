#pragma once

#include <atomic>
#include <cstdint>

#include "design/dialog_exchange/workspace.h"
#include "design/threads/design_threads.h"

namespace zarni::design {

// The interpolation through the current extremal set in barycentric form, on the grid cosines of
// PrepareGridCosines: fills nodeCos, baryWeight and nodeValue and sets deviation to the signed
// deviation delta. The products of the weights are taken in (R - 1) / 15 + 1 interleaved passes
// over the nodes, and a product below 0.00001 in magnitude is replaced by 0.00001. Cannot fail.
// The weights are shared among `threads` when given. Returns false, the nodes partly written, when
// it finds `stop` set (read between blocks of nodes).
bool SolveInterpolation(Workspace& workspace, std::int32_t r,
                        const std::atomic<bool>* stop = nullptr, DesignThreads* threads = nullptr);

}  // namespace zarni::design
