#include "platform/abi_slot_call.h"

// Pushes count arguments (the last first), loads ECX, calls the entry and reports how far ESP
// moved across the call. Both conventions of the table make the callee pop its arguments, so a
// correct slot leaves a delta of 0; the thunk restores ESP either way.
extern "C" std::uint32_t zarni_raw_slot_call(void* function, std::uint32_t ecx,
                                             const std::uint32_t* args, std::uint32_t count,
                                             std::int32_t* stackDelta);

asm(R"(
    .text
    .globl _zarni_raw_slot_call
    .def _zarni_raw_slot_call; .scl 2; .type 32; .endef
_zarni_raw_slot_call:
    pushl %ebp
    movl  %esp, %ebp
    pushl %ebx
    pushl %esi
    pushl %edi
    movl  %esp, %ebx
    movl  16(%ebp), %esi
    movl  20(%ebp), %edi
1:  testl %edi, %edi
    jz    2f
    decl  %edi
    pushl (%esi,%edi,4)
    jmp   1b
2:  movl  12(%ebp), %ecx
    call  *8(%ebp)
    movl  %esp, %edx
    subl  %ebx, %edx
    movl  24(%ebp), %ecx
    movl  %edx, (%ecx)
    movl  %ebx, %esp
    popl  %edi
    popl  %esi
    popl  %ebx
    popl  %ebp
    ret
)");

namespace zarni::platform {
namespace {

// What a slot compiled for the register convention would take as its instance.
constexpr std::uint32_t kPoisonEcx = 0xDEADBEEF;

SlotCallResult Raw(void* function, std::uint32_t ecx, const std::uint32_t* stack,
                   std::uint32_t count) {
    std::int32_t delta = 0;
    const std::uint32_t value = zarni_raw_slot_call(function, ecx, stack, count, &delta);
    return {value, delta};
}

}  // namespace

// The thunk pushes the words as the convention wants them, so it needs no exact type.
SlotCallResult CallMemberSlot(void* function, void* instance, const std::uintptr_t* args, int count,
                              ExactCall) {
    return Raw(function, reinterpret_cast<std::uintptr_t>(instance), args,
               static_cast<std::uint32_t>(count));
}

SlotCallResult CallStackSlot(void* function, void* instance, const std::uintptr_t* args, int count,
                             ExactCall) {
    std::uint32_t stack[kMaxSlotArguments + 1];
    stack[0] = reinterpret_cast<std::uintptr_t>(instance);
    for (int i = 0; i < count; ++i) {
        stack[i + 1] = args[i];
    }
    return Raw(function, kPoisonEcx, stack, static_cast<std::uint32_t>(count) + 1);
}

}  // namespace zarni::platform
