#include "platform/current_directory.h"

#include "platform/win32/windows_api.h"

#include <vector>

namespace zarni::platform {

char PathSeparator() {
    return '\\';
}

std::optional<std::string> CurrentDirectory(std::size_t bufferChars) {
    if (bufferChars == 0 || bufferChars > MAXDWORD) {
        return std::nullopt;
    }
    std::vector<char> buffer(bufferChars);
    const DWORD length = GetCurrentDirectoryA(static_cast<DWORD>(bufferChars), buffer.data());
    // 0 is a failure; a length of bufferChars or more is the size it would need.
    if (length == 0 || length >= bufferChars) {
        return std::nullopt;
    }
    return std::string(buffer.data(), length);
}

}  // namespace zarni::platform
