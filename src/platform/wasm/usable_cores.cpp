#include "platform/usable_cores.h"

namespace zarni::platform {

// The engine in WebAssembly runs on the one thread of its worker: it is built without threads.
int UsableCores() {
    return 1;
}

}  // namespace zarni::platform
