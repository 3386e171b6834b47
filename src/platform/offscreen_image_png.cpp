// The image as a PNG file, the same writer on every backend.
#include <vector>

#include "platform/offscreen_image.h"
#include "platform/png_file.h"

namespace zarni::platform {

bool OffscreenImage::WritePng(const std::string& path) const {
    const std::int32_t width = Width();
    const std::int32_t height = Height();
    if (width <= 0 || height <= 0) {
        return false;
    }
    std::vector<std::uint32_t> argb;
    argb.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (std::int32_t y = 0; y < height; ++y) {
        for (std::int32_t x = 0; x < width; ++x) {
            argb.push_back(PixelAt(x, y));
        }
    }
    return platform::WritePng(path, width, height, argb);
}

}  // namespace zarni::platform
