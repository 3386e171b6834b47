#include "platform/win32/windows_api.h"

#include <algorithm>
#include <climits>

#include "platform/edit_control.h"

namespace zarni::platform {

std::string EditControl::Text(std::size_t maxChars) const {
    const auto hwnd = static_cast<HWND>(window_.handle);
    if (hwnd == nullptr) {
        return {};
    }
    const std::size_t chars = std::min<std::size_t>(maxChars, INT_MAX - 1);
    std::string text(chars + 1, '\0');
    const int got = GetWindowTextA(hwnd, text.data(), static_cast<int>(text.size()));
    text.resize(static_cast<std::size_t>(std::max(got, 0)));
    return text;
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
