#include "platform/edit_control.h"
#include "platform/headless/window_system.h"

namespace zarni::platform {

std::string EditControl::Text(std::size_t maxChars) const {
    std::string text = headless::Text(headless::FromHandle(window_.handle));
    if (text.size() > maxChars) {
        text.resize(maxChars);
    }
    return text;
}

void EditControl::SetWindowText(std::string_view text) {
    headless::SetText(headless::FromHandle(window_.handle), text);
}

void EditControl::PostToParent(MessageId id, std::uintptr_t wParam, std::intptr_t lParam) {
    headless::Post(headless::Parent(headless::FromHandle(window_.handle)), id, wParam, lParam);
}

std::intptr_t EditControl::DefaultWindowProc(MessageId id, std::uintptr_t wParam,
                                             std::intptr_t lParam) {
    return headless::CallDefault(headless::FromHandle(window_.handle), id, wParam, lParam);
}

}  // namespace zarni::platform
