#pragma once

#include <mutex>

namespace zarni::library {

// The engine's workspace and stop request are process-wide: one design at a time.
std::mutex& EngineMutex();

}  // namespace zarni::library
