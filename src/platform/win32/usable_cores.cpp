#include <windows.h>

#include <bit>
#include <cstdint>
#include <thread>

#include "platform/usable_cores.h"

namespace zarni::platform {

int UsableCores() {
    DWORD_PTR process = 0;
    DWORD_PTR system = 0;
    if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system) != 0 && process != 0) {
        return std::popcount(static_cast<std::uintptr_t>(process));
    }
    const unsigned hardware = std::thread::hardware_concurrency();
    return hardware > 0 ? static_cast<int>(hardware) : 1;
}

}  // namespace zarni::platform
