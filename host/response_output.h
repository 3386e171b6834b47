#pragma once

#include <string>

#include "response_image.h"

namespace zarni::host {

// Whether this build can draw the readable response image (it needs cairo).
bool ResponseImagesAvailable();

// WriteResponseImage where the build has it; otherwise false with the reason in error.
bool SaveResponseImage(const ResponseImageInput& input, const std::string& path,
                       std::string& error);

}  // namespace zarni::host
