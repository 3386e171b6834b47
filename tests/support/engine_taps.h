#pragma once

#include <cstddef>
#include <vector>

#include "design/design_settings.h"
#include "design/run_exchange.h"
#include "design/silent_reporter.h"

namespace zarni::testing_support {

// What the engine linked into the test designs for these settings, called on its own.
inline std::vector<double> EngineTaps(const design::DesignSettings& settings) {
    design::DesignSettings copy = settings;
    std::vector<double> taps(static_cast<std::size_t>(copy.order));
    design::SilentReporter reporter;
    design::RunExchange(taps, copy, reporter);
    return taps;
}

}  // namespace zarni::testing_support
