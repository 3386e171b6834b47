#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "design/design_settings.h"

namespace zarni::web {

// The saved state an instance of the plug-in writes for this design: the settings, the status
// text (held to its area), the coefficients and the plot panel shown; nothing muted, no file
// written. The instance that loads it shows the design and holds these taps.
std::vector<std::uint8_t> StateBytes(const design::DesignSettings& settings,
                                     const std::string& status, std::span<const double> taps);

}  // namespace zarni::web
