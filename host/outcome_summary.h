#pragma once

#include <string>

#include "design_run.h"

namespace zarni::host {

// One line on how the instance's taps came about, for the comment of a C header: the status the
// dialog shows, the exchange and its iterations as the run reported them, a stop by Ctrl-C; or
// that this run designed nothing.
std::string OutcomeSummary(const DesignOutcome& outcome, const std::string& status, bool designed);

}  // namespace zarni::host
