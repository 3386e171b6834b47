#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "design/design_reporter.h"
#include "design/design_settings.h"
#include "design/run_exchange.h"

namespace zarni::testing_support {

// Reports nowhere: for designs the tests make on their own.
class SilentReporter final : public design::DesignReporter {
  public:
    void ShowStatus(std::string_view) override {}
    void ShowActivity(std::string_view) override {}
    void ShowProgress(std::string_view) override {}
    void ShowPathHint(std::string_view) override {}
    bool WriteFileWanted() override { return false; }
};

// What the engine linked into the test designs for these settings, called on its own.
inline std::vector<double> EngineTaps(const design::DesignSettings& settings) {
    design::DesignSettings copy = settings;
    std::vector<double> taps(static_cast<std::size_t>(copy.order));
    SilentReporter reporter;
    design::RunExchange(taps, copy.order, copy.bandCount, copy.edges, copy.desired, copy.weights,
                        copy.filterType, reporter, copy.gridDensity);
    return taps;
}

}  // namespace zarni::testing_support
