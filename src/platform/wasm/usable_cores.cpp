#include "platform/usable_cores.h"

namespace zarni::platform {

// The page's engine runs without shared-memory threads: its designs take the calling thread.
int UsableCores() {
    return 1;
}

}  // namespace zarni::platform
