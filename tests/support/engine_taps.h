#pragma once

#include <cstddef>
#include <vector>

#include "design/design_settings.h"
#include "design/run_method.h"
#include "design/silent_reporter.h"

namespace zarni::testing_support {

// What the engine linked into the test designs for these settings, called on its own as the
// design run calls it for a host that leaves the method to it.
inline std::vector<double> EngineTaps(const design::DesignSettings& settings) {
    design::DesignSettings copy = settings;
    std::vector<double> taps(static_cast<std::size_t>(copy.order));
    design::SilentReporter reporter;
    design::RunMethod(taps, settings, copy, design::DesignMethod::kAuto, reporter);
    return taps;
}

}  // namespace zarni::testing_support
