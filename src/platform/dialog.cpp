#include "platform/dialog.h"

#include "platform/handler_failures.h"

namespace zarni::platform {

// The routing every dialog shares; the window system's own parts are the backend's.

std::intptr_t Dialog::WindowProc(MessageId id, std::uintptr_t wParam, std::intptr_t lParam) {
    if (id == kMessageCommand) {
        const std::int32_t command = CommandId(wParam);
        if (command == kCommandOk) {
            OnOK();
        } else if (command == kCommandCancel) {
            OnCancel();
        } else {
            OnCommand(command, CommandNotification(wParam));
        }
        return 0;
    }
    if (id == kMessageClose) {
        OnClose();
        return 0;
    }
    return DefaultWindowProc(id, wParam, lParam);
}

void Dialog::OnCommand(std::int32_t, std::int32_t) {}

void Dialog::OnClose() {
    DefaultWindowProc(kMessageClose, 0, 0);
}

bool Dialog::OnInitDialog() {
    return true;
}

std::intptr_t Dialog::DispatchMessage(MessageId id, std::uintptr_t wParam, std::intptr_t lParam) {
    // A window procedure is the window system's frame: nothing may unwind through it.
    try {
        return WindowProc(id, wParam, lParam);
    } catch (...) {
        NoteHandlerFailure();
        return 0;
    }
}

bool Dialog::DispatchPreTranslate(const WindowMessage& message) {
    try {
        return PreTranslateMessage(message);
    } catch (...) {
        NoteHandlerFailure();
        return false;
    }
}

}  // namespace zarni::platform
