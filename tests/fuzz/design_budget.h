#pragma once

#include "design/design_settings.h"

namespace zarni::fuzz {

// Designs the engine takes but that would run for seconds under the sanitizers and the fuzzers'
// hooks: more work per iteration than a fuzz run allows. Those above the engine's own bound are
// within the budget, since it refuses them before any work. robust: the run may go on to the
// robust exchange, whose grid, band-end refinements and certificate take several times the work.
bool AboveFuzzBudget(const design::DesignSettings& settings, bool robust);

}  // namespace zarni::fuzz
