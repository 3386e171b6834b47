#pragma once

#include <string_view>

#include "design/design_reporter.h"

namespace zarni::design {

// Shows nothing: for callers that need only whether the exchange designed the taps.
class SilentReporter final : public DesignReporter {
  public:
    void ShowStatus(std::string_view) override {}
    void ShowActivity(std::string_view) override {}
    void ShowProgress(std::string_view) override {}
    void ShowPathHint(std::string_view) override {}
    bool WriteFileWanted() override { return false; }
};

}  // namespace zarni::design
