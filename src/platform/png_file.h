#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace zarni::platform {

// Writes width × height pixels (0xAARRGGBB, rows top to bottom) as an 8-bit RGB PNG file, the
// alpha dropped: the pictures written are opaque. False for an empty picture, a pixel count that
// is not width × height, or a file that could not be written.
bool WritePng(const std::string& path, std::int32_t width, std::int32_t height,
              std::span<const std::uint32_t> argb);

}  // namespace zarni::platform
