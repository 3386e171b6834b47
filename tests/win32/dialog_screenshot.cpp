// Shows the module's property dialog as a host does, after "Update" with the default design and
// "FFT" to open the plot panel, until the screenshot is taken.
//   dialog_screenshot READY_FILE DONE_FILE
// Writes READY_FILE once the dialog is on screen and keeps it there until DONE_FILE exists.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "platform/ui_driver.h"
#include "reference_host.h"

namespace {

constexpr std::int32_t kUpdateButton = 6013;
constexpr std::int32_t kFftButton = 6038;
constexpr auto kPollInterval = std::chrono::milliseconds(50);
constexpr int kMaxPolls = 600;  // the screenshot taker gets 30 s

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s READY_FILE DONE_FILE\n", argv[0]);
        return 2;
    }
    namespace drv = zarni::platform::driver;
    std::string error;
    auto host = zarni::host::Host::Load(ZARNI_MODULE_PATH, error);
    if (host == nullptr) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    auto instance = host->Create();
    const zarni::platform::NativeWindow dialog =
        *instance ? instance->Editor() : zarni::platform::NativeWindow{};
    if (dialog.handle == nullptr) {
        std::fprintf(stderr, "the instance has no dialog\n");
        return 1;
    }
    drv::Show(dialog);
    drv::Click(dialog, kUpdateButton);
    drv::Click(dialog, kFftButton);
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
    instance->Destroy();
    return 0;
}
