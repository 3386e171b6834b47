#include "platform/abi_slot_call.h"

namespace zarni::platform {

// Here every slot, slot 0 included, takes the instance as its first argument and the caller
// cleans the stack, so a slot call is a plain call of the entry through its exact type.
SlotCallResult CallMemberSlot(void* function, void* instance, const std::uintptr_t* args, int,
                              ExactCall exact) {
    return {exact(function, instance, args), 0};
}

SlotCallResult CallStackSlot(void* function, void* instance, const std::uintptr_t* args, int,
                             ExactCall exact) {
    return {exact(function, instance, args), 0};
}

}  // namespace zarni::platform
