#include "platform/win32/windows_api.h"

#include <algorithm>
#include <climits>

#include "platform/edit_control.h"
#include "platform/win32/window_text.h"

namespace zarni::platform {

std::string EditControl::Text(std::size_t maxChars) const {
    const auto hwnd = static_cast<HWND>(window_.handle);
    if (hwnd == nullptr) {
        return {};
    }
    return win32::WindowText(hwnd, maxChars);
}

void EditControl::SetWindowText(std::string_view text) {
    if (window_.handle != nullptr) {
        SetWindowTextA(static_cast<HWND>(window_.handle), std::string(text).c_str());
    }
}

void EditControl::PostToParent(MessageId id, std::uintptr_t wParam, std::intptr_t lParam) {
    const HWND parent =
        window_.handle != nullptr ? GetParent(static_cast<HWND>(window_.handle)) : nullptr;
    if (parent != nullptr) {
        PostMessageA(parent, id, wParam, lParam);
    }
}

std::intptr_t EditControl::DefaultWindowProc(MessageId id, std::uintptr_t wParam,
                                             std::intptr_t lParam) {
    if (window_.handle == nullptr || defaultProcedure_ == nullptr) {
        return 0;
    }
    return CallWindowProcA(reinterpret_cast<WNDPROC>(defaultProcedure_),
                           static_cast<HWND>(window_.handle), id, wParam, lParam);
}

}  // namespace zarni::platform
