#pragma once

#include "command_line.h"

namespace zarni::host {

// Whether the run designs from a desired or weight curve.
inline bool DesignsFromCurve(const Options& options) {
    return options.desiredCurve.has_value() || options.weightCurve.has_value();
}

// Designs from the curves with the design library's robust exchange, without the module or its
// dialog: the bands from --edges (one band 0 Hz to Nyquist without), --order (75 without), the
// type and density, each band's desired gain from the desired curve or --desired, its weight from
// the weight curve or --weights (1 without). Reports per band the largest deviation from the
// curve and the weighted error on stderr, prints the taps with --print, writes --write-wav and
// --freqz. Options that need the dialog, and a bad curve file (one line naming the file and its
// line), end with kExitBadOption. The exit status as for a dialog run.
int RunCurveDesign(const Options& options);

}  // namespace zarni::host
