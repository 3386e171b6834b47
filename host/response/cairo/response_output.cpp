#include "response_output.h"

namespace zarni::host {

bool ResponseImagesAvailable() {
    return true;
}

bool SaveResponseImage(const ResponseImageInput& input, const std::string& path,
                       std::string& error) {
    return WriteResponseImage(input, path, error);
}

}  // namespace zarni::host
