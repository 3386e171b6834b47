#pragma once

#include "design/design_reporter.h"
#include "design/design_target.h"

namespace zarni::design {

// One design run: copies the target's settings, checks the edges, runs the exchange, replaces the
// target's coefficients inside its update bracket, plots them and writes the coefficient file when
// the reporter wants it. Failures from the edge check on are reported, not raised; after any
// failure the target keeps its previous coefficients, plot and file. Sizing the run's arrays
// throws for an order below 0 or one whose taps alone exceed the engine's memory bound.
void RunDesign(DesignTarget& target, DesignReporter& reporter);

}  // namespace zarni::design
