#include "library/engine_lock.h"

namespace zarni::library {

std::mutex& EngineMutex() {
    static std::mutex mutex;
    return mutex;
}

}  // namespace zarni::library
