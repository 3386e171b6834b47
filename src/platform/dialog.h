#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/child_window.h"
#include "platform/drawing_types.h"
#include "platform/window_message.h"

namespace zarni::platform {

class EditControl;

// A modeless dialog made from one of the module's dialog templates: the window framework's dialog
// class. A derived class acts on its controls by ID, binds its numeric fields, and overrides the
// handlers below; the backend delivers commands, notifications and keyboard messages to them. No
// handler may let an exception out: the backend catches and drops one at its boundary.
class Dialog {
  public:
    explicit Dialog(std::int32_t templateId);
    virtual ~Dialog();  // destroys the window, if any
    Dialog(const Dialog&) = delete;
    Dialog& operator=(const Dialog&) = delete;

    // Creates the window, hidden and without a parent; OnInitDialog runs before this returns.
    // False when the window could not be created.
    bool Create();
    // Null before Create and after a failed one.
    NativeWindow Handle() const;

    // Controls by ID. Texts are read as at most maxChars characters.
    std::string ItemText(std::int32_t id, std::size_t maxChars) const;
    void SetItemText(std::int32_t id, std::string_view text);
    bool ItemEnabled(std::int32_t id) const;
    void EnableItem(std::int32_t id, bool enable);
    // Check boxes: the platform's button state, true when ticked.
    bool ItemChecked(std::int32_t id) const;
    void SetItemChecked(std::int32_t id, bool checked);
    // Most characters a user can type into an edit control.
    void SetItemTextLimit(std::int32_t id, std::int32_t chars);

    // Drop-down lists. AddListItem returns the new item's index, or -1.
    std::int32_t AddListItem(std::int32_t id, std::string_view text);
    void SetListItemData(std::int32_t id, std::int32_t index, std::intptr_t data);
    std::intptr_t ListItemData(std::int32_t id, std::int32_t index) const;
    void SelectListItem(std::int32_t id, std::int32_t index);
    // -1 when nothing is selected.
    std::int32_t SelectedListItem(std::int32_t id) const;

    // The window rectangle in screen pixels, frame included.
    Rect WindowRect() const;
    // Changes the window's width by delta pixels, keeping its position and height.
    void WidenWindow(std::int32_t delta);

    // The parent window; null for a dialog made without one.
    NativeWindow Parent() const;
    static void EnableWindow(NativeWindow window, bool enable);

    // Posts a message to this dialog's own queue; it is handled after the current one.
    void PostMessage(MessageId id, std::uintptr_t wParam, std::intptr_t lParam);

    // Attaches a numeric field to its dialog item: from then on the item's messages go through
    // edit's WindowProc. The field must live as long as the window.
    void BindEdit(std::int32_t id, EditControl& edit);

    // The window procedure as the window system calls it. Public for the backend.
    std::intptr_t DispatchMessage(MessageId id, std::uintptr_t wParam, std::intptr_t lParam);
    bool DispatchPreTranslate(const WindowMessage& message);

    struct Impl;

  protected:
    // Runs once while the window is created, after every dialog item exists. The base binds
    // nothing and returns true; a derived class binds its fields first (BindEdit).
    virtual bool OnInitDialog();

    // Every message of the dialog window. The base routes commands: OK to OnOK, Cancel to
    // OnCancel, the close message to OnClose, any other command to OnCommand; the rest to the
    // window system's dialog processing.
    virtual std::intptr_t WindowProc(MessageId id, std::uintptr_t wParam, std::intptr_t lParam);
    // A command from control id with its notification code.
    virtual void OnCommand(std::int32_t id, std::int32_t notification);
    virtual void OnOK() {}
    virtual void OnCancel() {}
    // The frame's close command; the base issues the Cancel command, as dialog processing does.
    virtual void OnClose();
    // Every message that passes through the message loop for this dialog or its controls, before
    // it is dispatched; true consumes it. The base does the platform's dialog pre-translation
    // (Enter to the OK command unless the focused control takes it, Escape to Cancel).
    virtual bool PreTranslateMessage(const WindowMessage& message);

    // The window system's own dialog processing of a message.
    std::intptr_t DefaultWindowProc(MessageId id, std::uintptr_t wParam, std::intptr_t lParam);

    // Ends a modeless dialog the platform's way: its window is hidden and stays alive.
    void EndDialog(std::int32_t result);

    // Destroys the window with its controls now, so that a derived class's destructor can do it
    // while the fields bound to it still live.
    void DestroyWindow();

  private:
    std::int32_t templateId_;
    std::unique_ptr<Impl> impl_;  // the window, once created
};

}  // namespace zarni::platform
