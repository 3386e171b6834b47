#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "design/design_reporter.h"
#include "design/dialog_exchange/run_exchange.h"
#include "dialog/control_ids.h"
#include "dialog/prop_dialog.h"
#include "display/graph.h"
#include "platform/ui_driver.h"
#include "plugin/host_callback.h"
#include "plugin/pin_descriptor.h"
#include "plugin/plug_in.h"
#include "support/engine_taps.h"

namespace zarni::dialog::testing_support {

namespace driver = platform::driver;

// A new empty folder in the system's temporary folder, named after stem and a counter.
// Whether the window system's save-file dialog reports its request as given (the headless one),
// rather than what the system's dialog makes of it.
inline constexpr bool kFileDialogEchoesRequest = ZARNI_FILE_DIALOG_ECHOES_REQUEST;

inline std::filesystem::path MakeTemporaryFolder(const std::string& stem) {
    namespace fs = std::filesystem;
    const fs::path base = fs::temp_directory_path();
    for (unsigned n = 0;; ++n) {
        const fs::path folder = base / (stem + "-" + std::to_string(n));
        if (fs::create_directory(folder)) {
            return folder;
        }
    }
}

// One request an instance made, with the pin record of codes 6 and 7 as it was at the call and the
// number of save-file dialogs opened by then.
struct HostRequest {
    std::int32_t code = 0;
    std::int32_t a = 0;
    std::intptr_t b = 0;
    std::optional<plugin::PinDescriptor> pin;
    std::int32_t fileDialogsSeen = 0;
};

// A host whose answers a test sets: play-buffer length, sample rate and pin counts.
struct DialogHost {
    static inline std::int32_t playBufferLength = 512;
    static inline std::int32_t sampleRate = 44100;
    static inline std::int32_t inputCount = 1;
    static inline std::int32_t outputCount = 1;
    static inline std::vector<HostRequest> requests;

    static void Reset() {
        playBufferLength = 512;
        sampleRate = 44100;
        inputCount = 1;
        outputCount = 1;
        requests.clear();
    }

    static std::int32_t ZARNI_SLOT Serve(void*, std::int32_t code, std::int32_t a,
                                         std::intptr_t b) {
        HostRequest request{code, a, b, std::nullopt, driver::LastSaveFileDialog().count};
        if ((code == plugin::HostCodeSetInputPin || code == plugin::HostCodeSetOutputPin) &&
            b != 0) {
            request.pin = *reinterpret_cast<const plugin::PinDescriptor*>(b);
        }
        requests.push_back(request);
        switch (code) {
            case plugin::HostCodeQuery:
                return a == plugin::kQueryPlayBufferLength ? playBufferLength : sampleRate;
            case plugin::HostCodeInputCount:
                return inputCount;
            case plugin::HostCodeOutputCount:
                return outputCount;
            default:
                return 0;
        }
    }

    // The requests' codes.
    static std::vector<std::int32_t> Codes() {
        std::vector<std::int32_t> codes;
        for (const HostRequest& r : requests) {
            codes.push_back(r.code);
        }
        return codes;
    }

    static std::int64_t MethodQueries() {
        return std::count_if(requests.begin(), requests.end(), [](const HostRequest& r) {
            return r.code == plugin::HostCodeDesignMethod;
        });
    }
};

using zarni::testing_support::EngineTaps;

inline bool SameBits(const std::vector<double>& a, const std::vector<double>& b) {
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0);
}

// An instance made as LoadEffect makes it, with the dialog of the module, on DialogHost.
class DialogTest : public testing::Test {
  protected:
    void SetUp() override { DialogHost::Reset(); }
    void TearDown() override { plugIn.reset(); }

    void Make() {
        plugIn = std::make_unique<plugin::PlugIn>(&DialogHost::Serve, 0, 0, &CreatePropDialog);
        window = platform::NativeWindow{plugIn->GetEditorWindow()};
        ASSERT_NE(window.handle, nullptr);
    }

    PropDialog& Dialog() { return *static_cast<PropDialog*>(plugIn->Editor()); }
    const display::Graph& Plot() { return *Dialog().PlotWindow(); }
    const design::DesignSettings& Settings() { return plugIn->Settings(); }

    std::string Text(std::int32_t id) { return driver::Text(window, id); }
    bool Enabled(std::int32_t id) { return driver::Enabled(window, id); }
    // Types text into a field and presses Enter.
    void Enter(std::int32_t id, std::string_view text) {
        driver::TypeText(window, id, text);
        driver::PressKey(window, platform::kKeyReturn);
    }
    void Update() { driver::Click(window, kUpdateButton); }

    std::int32_t Count(std::int32_t code) {
        std::int32_t n = 0;
        for (const HostRequest& r : DialogHost::requests) {
            n += r.code == code ? 1 : 0;
        }
        return n;
    }

    std::unique_ptr<plugin::PlugIn> plugIn;
    platform::NativeWindow window;
};

}  // namespace zarni::dialog::testing_support
