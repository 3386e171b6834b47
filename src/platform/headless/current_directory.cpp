#include "platform/current_directory.h"

#include <unistd.h>

#include <vector>

namespace zarni::platform {

char PathSeparator() {
    return '/';
}

std::optional<std::string> CurrentDirectory(std::size_t bufferChars) {
    if (bufferChars == 0) {
        return std::nullopt;
    }
    std::vector<char> buffer(bufferChars, '\0');
    if (getcwd(buffer.data(), buffer.size()) == nullptr) {
        return std::nullopt;
    }
    return std::string(buffer.data());
}

}  // namespace zarni::platform
