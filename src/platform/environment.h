#pragma once

namespace zarni::platform {

// Sets the environment variable `name` to `value` for this process and what it loads; false when
// the system refuses. Not while other threads read the environment.
bool SetEnvironmentValue(const char* name, const char* value);

}  // namespace zarni::platform
