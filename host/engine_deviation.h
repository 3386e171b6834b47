#pragma once

#include <optional>

#include "design/design_settings.h"

namespace zarni::host {

// The |delta| the engine reached for settings. The module does not show it, so the design is run
// once more here with the same engine, which gives the same bits; only its deviation is kept.
// Empty when that design does not finish.
std::optional<double> EngineDeviation(const design::DesignSettings& settings);

}  // namespace zarni::host
