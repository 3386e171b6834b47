#include "platform/save_file_dialog.h"

#include "platform/headless/window_system.h"

namespace zarni::platform {

std::optional<std::string> RunSaveFileDialog(const SaveFileRequest& request) {
    return headless::RunSaveFileDialog(request);
}

}  // namespace zarni::platform
