#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

#include "abi_convention.h"

namespace zarni::platform {

// One call of a slot through a raw table entry, as a host compiled for the platform makes it.
struct SlotCallResult {
    std::uintptr_t value = 0;  // the raw result register; narrower results use its low bits
    std::ptrdiff_t stackDelta =
        0;  // bytes the stack pointer moved across the call; 0 when balanced
};

// The most arguments any slot takes after the instance.
inline constexpr int kMaxSlotArguments = 11;

// Calls an entry through its exact function type: the instance, then each argument word
// converted to its parameter type; the result widened to a word as its register would hold it.
// Platforms that call entries directly use it, since a call through a pointer of another type is
// undefined; a platform that calls through its own thunk ignores it.
using ExactCall = std::uintptr_t (*)(void* function, void* instance, const std::uintptr_t* args);

namespace slot_call_detail {

template <typename T>
T FromWord(std::uintptr_t word) {
    if constexpr (std::is_pointer_v<T>) {
        return reinterpret_cast<T>(word);
    } else {
        return static_cast<T>(word);
    }
}

template <typename R>
std::uintptr_t ToWord(R value) {
    if constexpr (std::is_pointer_v<R>) {
        return reinterpret_cast<std::uintptr_t>(value);
    } else if constexpr (std::is_same_v<R, bool>) {
        return value ? 1 : 0;
    } else {
        return static_cast<std::uintptr_t>(static_cast<std::make_unsigned_t<R>>(value));
    }
}

template <typename R, typename First, typename... A, std::size_t... I>
std::uintptr_t Invoke(void* function, void* instance, const std::uintptr_t* args,
                      std::index_sequence<I...>) {
    using Entry = R(ZARNI_SLOT*)(First, A...);
    const auto entry = reinterpret_cast<Entry>(function);
    const auto first = FromWord<First>(reinterpret_cast<std::uintptr_t>(instance));
    if constexpr (std::is_void_v<R>) {
        entry(first, FromWord<A>(args[I])...);
        return 0;
    } else {
        return ToWord(entry(first, FromWord<A>(args[I])...));
    }
}

template <typename R, typename First, typename... A>
std::uintptr_t CallExactly(void* function, void* instance, const std::uintptr_t* args) {
    return Invoke<R, First, A...>(function, instance, args, std::index_sequence_for<A...>{});
}

}  // namespace slot_call_detail

// The exact call of an entry R(First, A...); the instance word goes in as First.
template <typename R, typename First, typename... A>
inline constexpr ExactCall kExactCall = &slot_call_detail::CallExactly<R, First, A...>;
// The same for a slot, whose first parameter is the instance.
template <typename R, typename... A>
inline constexpr ExactCall kSlotCall = kExactCall<R, void*, A...>;

// Slot 0: the member convention with the instance as the implicit object.
SlotCallResult CallMemberSlot(void* function, void* instance, const std::uintptr_t* args, int count,
                              ExactCall exact);

// Slots 1 to 25 and the exports: the instance is the first stack argument; any register the member
// convention would use holds a poison value, so a slot compiled with the wrong convention fails.
SlotCallResult CallStackSlot(void* function, void* instance, const std::uintptr_t* args, int count,
                             ExactCall exact);

}  // namespace zarni::platform
