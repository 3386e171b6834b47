#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/child_window.h"
#include "platform/window_message.h"

namespace zarni::platform {

// An edit control of a dialog, attached to its item by Dialog::BindEdit, whose messages a derived
// class sees first: the window framework's edit class with a subclassed window procedure.
class EditControl {
  public:
    EditControl() = default;
    virtual ~EditControl() = default;
    EditControl(const EditControl&) = delete;
    EditControl& operator=(const EditControl&) = delete;

    bool Attached() const { return window_.handle != nullptr; }
    NativeWindow Window() const { return window_; }
    std::int32_t ControlId() const { return controlId_; }

    // The control's text, at most maxChars characters.
    std::string Text(std::size_t maxChars) const;
    void SetWindowText(std::string_view text);
    // Posts a message to the dialog that holds the control.
    void PostToParent(MessageId id, std::uintptr_t wParam, std::intptr_t lParam);

    // The subclassed window procedure as the window system calls it. Public for the backend.
    std::intptr_t DispatchMessage(MessageId id, std::uintptr_t wParam, std::intptr_t lParam);
    // Set by the backend when it attaches the control.
    void AttachWindow(NativeWindow window, std::int32_t controlId, void* defaultProcedure);
    void* DefaultProcedure() const { return defaultProcedure_; }

  protected:
    // Every message of the control. The base routes focus loss to OnKillFocus and the wheel to
    // OnMouseWheel, and everything else to DefaultWindowProc.
    virtual std::intptr_t WindowProc(MessageId id, std::uintptr_t wParam, std::intptr_t lParam);
    // The base runs the default handling.
    virtual void OnKillFocus(NativeWindow newFocus);
    virtual void OnMouseWheel(std::int16_t distance, std::uintptr_t wParam, std::intptr_t lParam);
    // The edit class's own handling of a message.
    std::intptr_t DefaultWindowProc(MessageId id, std::uintptr_t wParam, std::intptr_t lParam);

  private:
    NativeWindow window_;
    std::int32_t controlId_ = 0;
    void* defaultProcedure_ = nullptr;  // the window system's edit procedure
};

}  // namespace zarni::platform
