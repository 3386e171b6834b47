#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zarni::host {

// Writes width × height pixels (0xAARRGGBB, rows top to bottom) as an 8-bit RGB PNG file, the
// alpha dropped. False when the file could not be written.
bool WritePng(const std::string& path, std::int32_t width, std::int32_t height,
              const std::vector<std::uint32_t>& argb);

}  // namespace zarni::host
