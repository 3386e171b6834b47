#pragma once

#include <cstdint>
#include <optional>

#include "analysis/length_search.h"
#include "command_line.h"
#include "exit_status.h"
#include "platform/window_message.h"
#include "reference_host.h"
#include "state_design.h"

namespace zarni::host {

struct DesignOutcome {
    int exit = kExitFinished;  // the exit status the outcome calls for
    bool stopped = false;      // by Ctrl-C
    std::optional<std::int32_t> lastIteration;
    std::optional<zarni::host::DesignResultRecord> result;  // what the run reported, if it did
};

inline DesignOutcome Ending(int exit) {
    DesignOutcome outcome;
    outcome.exit = exit;
    return outcome;
}

// Presses "Update"; with talk, says what the run's texts are.
DesignOutcome Design(Instance& instance, platform::NativeWindow dialog, bool quiet, bool talk);

// The settings and coefficients the instance holds, read from a state it saves for the purpose;
// saving changes nothing in the instance.
std::optional<StateDesign> ReadDesign(Host& host, Instance& instance);

// --order auto: each trial length is typed into the dialog and designed there, as a person would
// search; the trials are quiet. The weights follow from the figures where the dialog lets them be
// typed (multiband). Where the last trial was not the shortest length that met, that one is
// designed once more at the end, so that the instance holds it.
DesignOutcome SearchOrder(Host& host, Instance& instance, platform::NativeWindow dialog,
                          const Options& options, std::optional<analysis::LengthSearch>& search);

}  // namespace zarni::host
