#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace zarni::platform {

// The PNG file of width × height pixels (0xAARRGGBB, rows top to bottom), 8-bit RGB with the
// alpha dropped: the pictures written are opaque. Empty for an empty picture or a pixel count
// that is not width × height.
std::vector<std::uint8_t> PngBytes(std::int32_t width, std::int32_t height,
                                   std::span<const std::uint32_t> argb);

// Writes PngBytes through WriteWholeFile. False for a picture PngBytes refuses or a file that could
// not be written.
bool WritePng(const std::string& path, std::int32_t width, std::int32_t height,
              std::span<const std::uint32_t> argb);

}  // namespace zarni::platform
