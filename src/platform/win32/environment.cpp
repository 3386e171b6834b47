#include "platform/environment.h"

#include <stdlib.h>

namespace zarni::platform {

bool SetEnvironmentValue(const char* name, const char* value) {
    // The C runtime's copy, which getenv reads.
    return _putenv_s(name, value) == 0;
}

}  // namespace zarni::platform
