#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "command_line.h"
#include "design/design_settings.h"

namespace zarni::host {

// What the instance holds before anything is typed: its settings (from its saved state) and the
// host's sample rate in Hz.
struct DialogStart {
    design::DesignSettings settings;
    std::int32_t rate = 0;
};

// The first option value the dialog would not take as given, as one line naming the option, the
// value, the rule and what to do instead; empty when every value would reach the design as typed.
// Refused: text that is not a plain decimal number; a fraction where the field takes whole
// numbers; a value outside the field's limits (order from 1, type 1 to 3, bands 1 to 5, density
// from 2, length 2 to 999999, edges 0 to the Nyquist frequency in whole Hz, desired 0 or 1 for a
// multiband filter and whole from 0 otherwise, weights from 1); a value the field's rewriting
// would change (more decimals than it keeps, more than 31 characters); weights for the types whose
// weights follow from the desired values; lists whose length is not the band count; a first edge
// other than 0, a last edge other than the Nyquist frequency where the dialog pins it (two bands
// or more), edges that do not rise; settings that would leave the instance's own edges outside
// the rate (a rate too low for the edges it holds), and --ripple lists of another length.
std::optional<std::string> RefuseOptions(const Options& options, const DialogStart& start);

}  // namespace zarni::host
