#include "response_output.h"

namespace zarni::host {

// This build has no cairo to draw with.
bool ResponseImagesAvailable() {
    return false;
}

bool SaveResponseImage(const ResponseImageInput&, const std::string&, std::string& error) {
    error = "--response is not available in this build";
    return false;
}

}  // namespace zarni::host
