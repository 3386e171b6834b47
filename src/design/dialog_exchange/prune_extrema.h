#pragma once

#include <cstdint>

#include "design/dialog_exchange/workspace.h"

namespace zarni::design {

// Removes surplus entries of foundExtrema until R + 1 remain and writes them to extremal. The
// result is that of removing one entry at a time: the smallest |gridError| (the earlier on a tie)
// of the alternating run that starts the list together with the entry that ends the run, or, with
// all alternating and one too many, the smaller of the two ends (the first on a tie). A linked list
// with a tournament tree over the entries makes each removal O(log K) instead of a scan and an
// erase. Needs foundExtrema.size() >= R + 1, every entry's error non-zero and not a number, and the
// pruning arrays of Prepare.
void PruneExtrema(Workspace& workspace, std::int32_t r);

}  // namespace zarni::design
