#include "platform/edit_control.h"

#include "platform/handler_failures.h"

namespace zarni::platform {

// The routing every edit control shares; the window system's own parts are the backend's.

std::intptr_t EditControl::WindowProc(MessageId id, std::uintptr_t wParam, std::intptr_t lParam) {
    if (id == kMessageKillFocus) {
        OnKillFocus(NativeWindow{reinterpret_cast<void*>(wParam)});
        return 0;
    }
    if (id == kMessageMouseWheel) {
        OnMouseWheel(WheelDistance(wParam), wParam, lParam);
        return 0;
    }
    return DefaultWindowProc(id, wParam, lParam);
}

void EditControl::OnKillFocus(NativeWindow newFocus) {
    DefaultWindowProc(kMessageKillFocus, reinterpret_cast<std::uintptr_t>(newFocus.handle), 0);
}

void EditControl::OnMouseWheel(std::int16_t, std::uintptr_t wParam, std::intptr_t lParam) {
    DefaultWindowProc(kMessageMouseWheel, wParam, lParam);
}

std::intptr_t EditControl::DispatchMessage(MessageId id, std::uintptr_t wParam,
                                           std::intptr_t lParam) {
    try {
        return WindowProc(id, wParam, lParam);
    } catch (...) {
        NoteHandlerFailure();
        return 0;
    }
}

void EditControl::AttachWindow(NativeWindow window, std::int32_t controlId,
                               void* defaultProcedure) {
    window_ = window;
    controlId_ = controlId;
    defaultProcedure_ = defaultProcedure;
}

}  // namespace zarni::platform
