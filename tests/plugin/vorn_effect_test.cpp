#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <new>
#include <vector>

#include "host_abi.h"
#include "platform/abi_slot_call.h"
#include "plugin/vorn_effect.h"
#include "recording_host.h"

namespace zarni::plugin {
namespace {

using testing_support::HostRequest;
using testing_support::RecordingHost;

// One slot of the bare interface, called through its raw table entry.
struct DefaultCase {
    int slot;
    std::vector<std::uintptr_t> args;
    std::uint32_t result;  // compared in the result's own width
    std::uint32_t resultMask;
    std::vector<HostRequest> requests;
};

constexpr std::uint32_t kIgnored = 0;
constexpr std::uint32_t kInt = 0xFFFFFFFF;
constexpr std::uint32_t kByte = 0xFF;

TEST(VornEffectTest, EveryDefaultBodyThroughTheTable) {
    char buffer[16] = "untouched";
    PinDescriptor pin{nullptr, 0x2, 0, 5, 5};
    PinDescriptor* outputs[] = {&pin};
    const auto word = [](const void* p) { return reinterpret_cast<std::uintptr_t>(p); };
    const DefaultCase cases[] = {
        {1, {word(buffer)}, 0, kIgnored, {}},
        {2, {}, 0, kIgnored, {}},
        {3, {0, word(outputs), 0}, 1, kInt, {}},
        {4, {}, 0, kIgnored, {}},
        {5, {0, 0, word(buffer)}, 0, kByte, {}},
        {6, {}, RecordingHost::kInputCount, kInt, {{HostCodeInputCount, 0, 0}}},
        {7, {}, RecordingHost::kOutputCount, kInt, {{HostCodeOutputCount, 0, 0}}},
        {8, {5, 6}, RecordingHost::kForwardAAnswer, kInt, {{HostCodeForwardA, 5, 6}}},
        {9, {7, 8}, RecordingHost::kForwardBAnswer, kInt, {{HostCodeForwardB, 7, 8}}},
        {10, {1, 2, 3}, 0, kIgnored, {}},
        {11, {1, 2}, 0, kInt, {}},
        {12, {0, 1, word(&pin)}, 0, kInt, {}},
        {13, {}, 0, kInt, {}},
        {14, {1}, 0, kInt, {}},
        {15, {1, 2, 3, 4, 5, 6, 7}, 1, kInt, {}},
        {16, {1, 2}, 1, kInt, {}},
        {17, {}, 0, kIgnored, {}},
        {18, {}, 0, kIgnored, {}},
        {19, {44100, 1}, 0, kIgnored, {}},
        {20, {1, 2}, 0, kIgnored, {}},
        {21, {1, 2, 3}, 0, kIgnored, {}},
        {22, {1, 2, 3}, 0, kInt, {}},
        {23, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, 0, kInt, {}},
        {24, {1, 2, 3, 4}, 0, kInt, {}},
        {25, {}, 0, kIgnored, {}},
    };
    auto* effect = new VornEffect(&RecordingHost::Serve, 10, 20);
    void* const* table = *reinterpret_cast<void* const* const*>(effect);
    for (const DefaultCase& c : cases) {
        SCOPED_TRACE(c.slot);
        RecordingHost::requests.clear();
        const auto result =
            platform::CallStackSlot(table[c.slot], effect, c.args.data(),
                                    static_cast<int>(c.args.size()), host::kSlotCalls[c.slot]);
        EXPECT_EQ(result.stackDelta, 0);
        EXPECT_EQ(static_cast<std::uint32_t>(result.value) & c.resultMask, c.result & c.resultMask);
        EXPECT_EQ(RecordingHost::requests, c.requests);
    }
    EXPECT_STREQ(buffer, "untouched");
    EXPECT_EQ(pin.flags, 0x2);
    EXPECT_EQ(pin.length, 5);
    EXPECT_EQ(pin.pinFlag, 0);

    const std::uintptr_t deleteFlag[] = {1};
    const auto destroyed =
        platform::CallMemberSlot(table[0], effect, deleteFlag, 1, host::kSlotCalls[0]);
    EXPECT_EQ(destroyed.stackDelta, 0);
    EXPECT_EQ(reinterpret_cast<void*>(destroyed.value), static_cast<void*>(effect));
}

TEST(VornEffectTest, DestroyWithoutDeleteFlagKeepsTheMemory) {
    alignas(VornEffect) unsigned char storage[sizeof(VornEffect)];
    auto* effect = new (storage) VornEffect(&RecordingHost::Serve, 0, 0);
    EXPECT_EQ(effect->Destroy(0), effect);
}

TEST(VornEffectTest, MissingCallbackAnswersZero) {
    auto* effect = new VornEffect(nullptr, 0, 0);
    EXPECT_EQ(effect->GetInputCount(), 0);
    EXPECT_EQ(effect->PinQueryOut(1, 2), 0);
    effect->Destroy(1);
}

}  // namespace
}  // namespace zarni::plugin
