#pragma once

#include <cstdint>

#include "design/derive_case.h"
#include "design/design_reporter.h"
#include "design/design_settings.h"
#include "design/dialog_exchange/workspace.h"

namespace zarni::design {

// Fills gridFreq, gridDesired and gridWeight band by band: frequencies as a running sum of the
// spacing from each lower edge, the last point of each band moved onto its upper edge. Raises the
// first edge of an antisymmetric design to one spacing above 0, in the caller's copy of the edges.
// Fails with "Out of bound", "Out of memory" or "CDG Error", after ShowProgress("100%").
void BuildGrid(Workspace& workspace, const DesignCase& design, DesignSettings& run,
               DesignReporter& reporter);

}  // namespace zarni::design
