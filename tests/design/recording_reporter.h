#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "design/design_reporter.h"

namespace zarni::design::testing {

// Records every report as "<operation>:<text>", in call order.
class RecordingReporter final : public DesignReporter {
  public:
    void ShowStatus(std::string_view text) override { Record("status", text); }
    void ShowActivity(std::string_view text) override {
        Record("activity", text);
        if (onActivity) {
            onActivity(text);
        }
    }
    void ShowProgress(std::string_view text) override {
        Record("progress", text);
        if (onProgress) {
            onProgress(text);
        }
    }
    void ShowPathHint(std::string_view text) override { Record("path", text); }
    bool WriteFileWanted() override { return false; }

    std::vector<std::string> calls;
    std::function<void(std::string_view)> onProgress;  // runs after a progress text is recorded
    std::function<void(std::string_view)> onActivity;  // runs after a run-state text is recorded

  private:
    void Record(std::string_view operation, std::string_view text) {
        calls.push_back(std::string(operation) + ":" + std::string(text));
    }
};

}  // namespace zarni::design::testing
