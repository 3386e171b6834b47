#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zarni::host {

// Reads a file that --load-state names into bytes, when it looks like a state this module saved:
// its fixed part, a coefficient count that accounts for the file's length, a filter type and a
// band count the dialog has. Empty when it does; otherwise why not (no such file, not readable,
// too short, not a saved state of this module), and bytes are left empty.
std::string ReadStateFile(const std::string& path, std::vector<std::uint8_t>& bytes);

}  // namespace zarni::host
