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

    host->ClearLog();
    driver::Click(editor, kUpdateButton);
    std::vector<std::int32_t> codes;
    for (const Request& r : host->Log()) {
        codes.push_back(r.code);
    }
    // The run asks for the method first; a record of its result follows only for an answer.
    ASSERT_FALSE(codes.empty());
    EXPECT_EQ(codes.front(), kCodeDesignMethod);
    codes.erase(std::remove(codes.begin(), codes.end(), kCodeDesignMethod), codes.end());
    codes.erase(std::remove(codes.begin(), codes.end(), kCodeDesignResult), codes.end());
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

}  // namespace
}  // namespace zarni::host
