// Shows the property dialog's window from resource 6000 with the plot window at its place in the
// plot panel, holding the default design's response, until the screenshot is taken.
//   dialog_screenshot READY_FILE DONE_FILE
// Writes READY_FILE once the dialog is on screen and keeps it there until DONE_FILE exists.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <thread>

#include "design_examples.h"
#include "display/graph.h"
#include "platform/dialog.h"
#include "platform/module_state.h"
#include "platform/ui_driver.h"

namespace {

constexpr zarni::platform::Rect kPlotPlacement{490, 20, 798, 220};
constexpr double kSampleRate = 44100.0;
constexpr auto kPollInterval = std::chrono::milliseconds(50);
constexpr int kMaxPolls = 600;  // the screenshot taker gets 30 s

class PlotDialog final : public zarni::platform::Dialog {
  public:
    PlotDialog() : Dialog(6000) {}
    ~PlotDialog() override {
        graph.reset();
        DestroyWindow();
    }
    std::unique_ptr<zarni::display::Graph> graph;

  protected:
    bool OnInitDialog() override {
        graph = std::make_unique<zarni::display::Graph>(Handle(), kPlotPlacement, kSampleRate);
        return true;
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s READY_FILE DONE_FILE\n", argv[0]);
        return 2;
    }
    namespace drv = zarni::platform::driver;
    const zarni::platform::ModuleStateScope scope;
    PlotDialog dialog;
    if (!dialog.Create()) {
        std::fprintf(stderr, "the dialog could not be created\n");
        return 1;
    }
    const auto outcome = zarni::design::testing::RunExample(
        zarni::design::testing::DefaultSettings(kSampleRate));
    dialog.graph->PlotResponse(outcome.taps.data(), static_cast<std::int32_t>(outcome.taps.size()));
    drv::Show(dialog.Handle());
    drv::Pump();
    std::FILE* ready = std::fopen(argv[1], "w");
    if (ready == nullptr) {
        return 1;
    }
    std::fclose(ready);
    for (int i = 0; i < kMaxPolls && !std::filesystem::exists(argv[2]); ++i) {
        drv::Pump();
        std::this_thread::sleep_for(kPollInterval);
    }
    return 0;
}
