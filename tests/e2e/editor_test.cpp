#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string_view>
#include <vector>

#include "design/design_settings.h"
#include "module_fixture.h"
#include "platform/ui_driver.h"
#include "support/engine_taps.h"

namespace zarni::host {
namespace {

namespace driver = platform::driver;

constexpr std::int32_t kUpdateButton = 6013;
constexpr std::int32_t kStatusText = 6030;

// The default design at 44100 Hz, from the engine linked into this program.
std::vector<double> DefaultDesign() {
    design::DesignSettings s;
    s.order = 75;
    s.filterType = 1;
    s.bandCount = 2;
    s.gridDensity = 16;
    s.edges[1] = 5000 / 44100.0;
    s.edges[2] = 9000 / 44100.0;
    s.edges[3] = 0.5;
    s.desired[1] = 1;
    s.weights[0] = s.weights[1] = 1;
    return testing_support::EngineTaps(s);
}

// Through the binary interface only: the dialog of a fresh instance is there to be used,
// "Update" replaces the coefficients inside one update bracket, and Process hands them out.
TEST_F(ModuleTest, UpdateInTheDialogDesignsWhatProcessDelivers) {
    const auto instance = host->Create();
    const platform::NativeWindow editor = instance->Editor();
    ASSERT_NE(editor.handle, nullptr);
    EXPECT_EQ(driver::Text(editor, kUpdateButton), "Update");
    EXPECT_TRUE(driver::Enabled(editor, kUpdateButton));

    // A host that never opened the design channel sees exactly the interface's requests.
    host->ClearLog();
    driver::Click(editor, kUpdateButton);
    std::vector<std::int32_t> codes;
    for (const Request& r : host->Log()) {
        codes.push_back(r.code);
    }
    EXPECT_EQ(codes, (std::vector<std::int32_t>{kCodeBeginUpdate, kCodeEndUpdate}));
    EXPECT_EQ(driver::Text(editor, kStatusText), "OK..");

    const std::vector<double> expected = DefaultDesign();
    std::vector<double> buffer(512, std::numeric_limits<double>::quiet_NaN());
    PinRecord pin;
    pin.data = buffer.data();
    pin.flags = kFamilyPlayBuffer;
    pin.length = 512;
    pin.capacity = 512;
    EXPECT_EQ(instance->ProcessOnThread(pin), 1);
    EXPECT_EQ(std::memcmp(buffer.data(), expected.data(), expected.size() * sizeof(double)), 0);
    for (std::size_t i = expected.size(); i < buffer.size(); ++i) {
        ASSERT_EQ(buffer[i], 0.0) << i;
    }
    instance->Destroy();
}

// The design channel only once the host opens it: the same designs and the same saved state
// either way, and the channel's codes only to the instance whose host asked for them.
TEST_F(ModuleTest, DesignChannelOnlyForAHostThatOpensIt) {
    host->knowsDesignChannel = true;
    const auto plain = host->Create();
    const auto opened = host->Create();
    ASSERT_TRUE(opened->OpenDesignChannel());
    struct Run {
        std::vector<std::int32_t> codes;
        std::vector<std::uint8_t> state;
    };
    const auto update = [this](Instance& instance) {
        host->ClearLog();
        driver::Click(instance.Editor(), kUpdateButton);
        Run run;
        for (const Request& r : host->Log()) {
            run.codes.push_back(r.code);
        }
        host->savedState.clear();
        instance.Call(Slot::SaveState, {});
        run.state = host->savedState;
        return run;
    };
    const Run plainRun = update(*plain);
    EXPECT_EQ(plainRun.codes, (std::vector<std::int32_t>{kCodeBeginUpdate, kCodeEndUpdate}));
    EXPECT_FALSE(plain->LastDesignResult().has_value());
    const Run openedRun = update(*opened);
    EXPECT_EQ(openedRun.codes, (std::vector<std::int32_t>{kCodeDesignMethod, kCodeDesignResult,
                                                          kCodeBeginUpdate, kCodeEndUpdate}));
    const auto record = opened->LastDesignResult();
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->designed, 1);
    EXPECT_EQ(record->outcome, kOutcomeLevel);
    EXPECT_EQ(plainRun.state, openedRun.state);
    // The plain instance stays plain beside the opened one.
    EXPECT_EQ(update(*plain).codes, (std::vector<std::int32_t>{kCodeBeginUpdate, kCodeEndUpdate}));
}

}  // namespace
}  // namespace zarni::host
