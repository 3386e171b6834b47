#include <gtest/gtest.h>

#include <cstdint>

#include "platform/abi_slot_call.h"

namespace zarni::platform {
namespace {

// A function with the caller-cleans convention, as a slot compiled without the slot convention
// would be: on the 32-bit build it leaves its two stack words behind, which the caller notices.
std::uintptr_t CallerCleans(void* instance, std::uintptr_t value) {
    return reinterpret_cast<std::uintptr_t>(instance) + value;
}

TEST(SlotCallTest, NoticesACalleeThatLeavesItsArguments) {
    int object = 0;
    const std::uintptr_t args[] = {5};
    const auto result = CallStackSlot(reinterpret_cast<void*>(&CallerCleans), &object, args, 1,
                                      kSlotCall<std::uintptr_t, std::uintptr_t>);
    EXPECT_EQ(result.value, reinterpret_cast<std::uintptr_t>(&object) + 5);
    const std::ptrdiff_t leftBehind = sizeof(void*) == 4 ? -8 : 0;
    EXPECT_EQ(result.stackDelta, leftBehind);
}

}  // namespace
}  // namespace zarni::platform
