#pragma once

#include <cstdio>

namespace zarni::platform {

// Whether stream goes to a terminal a person watches (not a file or a pipe).
bool IsTerminal(std::FILE* stream);

}  // namespace zarni::platform
