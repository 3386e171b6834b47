#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace zarni::platform {

// The separator between a folder and a name in this platform's paths.
char PathSeparator();

// The process's current directory, if it fits a buffer of bufferChars characters with its
// terminating zero; nothing when it cannot be read or does not fit.
std::optional<std::string> CurrentDirectory(std::size_t bufferChars);

}  // namespace zarni::platform
