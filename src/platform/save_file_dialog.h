#pragma once

#include <optional>
#include <string>

#include "platform/child_window.h"

namespace zarni::platform {

// What the platform's modal save-file dialog is opened with. It hides the read-only box, asks
// before overwriting, has no default extension and no file-type filter, and uses the platform's
// newer dialog style.
struct SaveFileRequest {
    NativeWindow owner;
    std::string fileName;          // proposed file name
    std::string initialDirectory;  // where it opens; empty for the platform's choice
    std::string title;
};

// Runs the dialog modally; the full path the user confirmed, or nothing when cancelled.
std::optional<std::string> RunSaveFileDialog(const SaveFileRequest& request);

}  // namespace zarni::platform
