#include "platform/terminal.h"

#include <unistd.h>

namespace zarni::platform {

bool IsTerminal(std::FILE* stream) {
    return isatty(fileno(stream)) != 0;
}

}  // namespace zarni::platform
