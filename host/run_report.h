#pragma once

#include <optional>
#include <vector>

#include "analysis/freqz.h"
#include "analysis/length_search.h"
#include "analysis/ripple_report.h"
#include "command_line.h"
#include "design_run.h"
#include "platform/window_message.h"
#include "state_design.h"

namespace zarni::host {

// The run as one JSON object on stdout: settings, outcome, report, length search, taps.
void PrintJson(const Options& options, platform::NativeWindow dialog, const DesignOutcome& outcome,
               const std::optional<StateDesign>& design,
               const std::optional<analysis::RippleReport>& report,
               const std::optional<analysis::LengthSearch>& search,
               const std::optional<std::vector<analysis::FreqzPoint>>& freqz);

// The report, the engine's own figures from the run's record, and what a far miss means; the
// exit status it calls for.
int Report(const Options& options, const DesignOutcome& outcome, const StateDesign& design,
           const analysis::RippleReport& report);

}  // namespace zarni::host
