#include "platform/save_file_dialog.h"

#include "platform/win32/windows_api.h"
#include <commdlg.h>

#include <algorithm>
#include <array>

namespace zarni::platform {
namespace {

// The file name buffer: the system's classic path limit.
constexpr std::size_t kPathChars = MAX_PATH;

}  // namespace

std::optional<std::string> RunSaveFileDialog(const SaveFileRequest& request) {
    std::array<char, kPathChars> file{};
    const std::size_t copied = std::min(request.fileName.size(), file.size() - 1);
    std::copy_n(request.fileName.begin(), copied, file.begin());

    OPENFILENAMEA dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = static_cast<HWND>(request.owner.handle);
    dialog.lpstrFile = file.data();
    dialog.nMaxFile = static_cast<DWORD>(file.size());
    dialog.lpstrInitialDir =
        request.initialDirectory.empty() ? nullptr : request.initialDirectory.c_str();
    dialog.lpstrTitle = request.title.c_str();
    // The host's current directory is the host's: browsing must not move it.
    dialog.Flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_EXPLORER | OFN_NOCHANGEDIR;
    if (!GetSaveFileNameA(&dialog)) {
        return std::nullopt;
    }
    return std::string(file.data());
}

}  // namespace zarni::platform
