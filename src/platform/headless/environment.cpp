#include "platform/environment.h"

#include <stdlib.h>

namespace zarni::platform {

bool SetEnvironmentValue(const char* name, const char* value) {
    return setenv(name, value, 1) == 0;
}

}  // namespace zarni::platform
