#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <new>

#include "plugin/exports.h"
#include "recording_host.h"

// Every allocation of this program passes through here, so a test can make the n-th one fail.
namespace {
int allocationsUntilFailure = 0;  // 0: never fail
}  // namespace

void* operator new(std::size_t size) {
    if (allocationsUntilFailure > 0 && --allocationsUntilFailure == 0) {
        throw std::bad_alloc();
    }
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace zarni::plugin {
namespace {

using testing_support::RecordingHost;

// Failing each allocation of the construction in turn: LoadEffect answers null every time, lets
// no exception out and leaves nothing allocated (the leak checker of the sanitizer build sees
// the rest); when the first one, the instance itself, fails, no request reaches the host.
TEST(LoadEffectTest, FailedAllocationYieldsNull) {
    RecordingHost::playBufferLength = 512;
    // The recording must not allocate while allocations are failing.
    RecordingHost::requests.reserve(16);
    int failing = 1;
    for (;; ++failing) {
        RecordingHost::requests.clear();
        allocationsUntilFailure = failing;
        auto* effect = static_cast<VornEffect*>(LoadEffect(&RecordingHost::Serve, 0, 0));
        const bool failed = allocationsUntilFailure == 0;
        allocationsUntilFailure = 0;
        if (!failed) {
            ASSERT_NE(effect, nullptr);
            effect->Destroy(1);
            break;
        }
        EXPECT_EQ(effect, nullptr) << "allocation " << failing;
        if (failing == 1) {
            EXPECT_TRUE(RecordingHost::requests.empty());
        }
    }
    EXPECT_GT(failing, 2);
}

TEST(LoadEffectTest, ManyInstancesComeAndGo) {
    for (int i = 0; i < ZARNI_CONSTRUCTION_ROUNDS; ++i) {
        auto* effect = static_cast<VornEffect*>(LoadEffect(&RecordingHost::Serve, i, -i));
        ASSERT_NE(effect, nullptr);
        effect->Destroy(1);
    }
}

}  // namespace
}  // namespace zarni::plugin
