#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "reference_host.h"

namespace zarni::host {

// How many instances a test keeps alive at once: what the platform's window quota allows.
inline constexpr int kInstancesAtOnce = ZARNI_INSTANCES_AT_ONCE;

// What a construction asks the host: the pin counts, then (the dialog's initialisation) the
// play-buffer length and the sample rate, then the play-buffer length for the staging set-up.
inline std::vector<std::string> ConstructionCodes() {
    return {"129(0,0)", "130(0,0)", "11(0,1)", "11(1,1)", "11(0,1)"};
}

// A host with the module loaded; every test ends by checking that the host saw no fault.
class ModuleTest : public testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        host = Host::Load(ZARNI_MODULE_PATH, error);
        ASSERT_NE(host, nullptr) << error;
    }
    void TearDown() override {
        if (host != nullptr) {
            EXPECT_TRUE(host->Faults().empty()) << host->Faults().front();
        }
    }
    static std::uintptr_t Word(const void* pointer) {
        return reinterpret_cast<std::uintptr_t>(pointer);
    }

    std::unique_ptr<Host> host;
};

}  // namespace zarni::host
