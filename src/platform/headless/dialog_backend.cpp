#include <cstdint>
#include <memory>

#include "platform/dialog.h"
#include "platform/dialog_template.h"
#include "platform/edit_control.h"
#include "platform/handler_failures.h"
#include "platform/headless/dialog_units.h"
#include "platform/headless/window_system.h"

namespace zarni::platform {

struct Dialog::Impl {
    headless::Window* window = nullptr;
};

namespace {

headless::WindowClass ClassFor(ControlKind kind) {
    switch (kind) {
        case ControlKind::DropDownList:
            return headless::WindowClass::ComboBox;
        case ControlKind::Edit:
            return headless::WindowClass::Edit;
        case ControlKind::PushButton:
            return headless::WindowClass::PushButton;
        case ControlKind::AutoCheckBox:
            return headless::WindowClass::CheckBox;
        case ControlKind::Static:
            return headless::WindowClass::Static;
        case ControlKind::GroupBox:
            return headless::WindowClass::GroupBox;
    }
    return headless::WindowClass::Static;
}

std::intptr_t DialogProcedure(headless::Window*, void* owner, MessageId id, std::uintptr_t wParam,
                              std::intptr_t lParam) {
    return static_cast<Dialog*>(owner)->DispatchMessage(id, wParam, lParam);
}

bool DialogPreTranslate(void* owner, const WindowMessage& message) {
    return static_cast<Dialog*>(owner)->DispatchPreTranslate(message);
}

std::intptr_t EditProcedure(headless::Window*, void* owner, MessageId id, std::uintptr_t wParam,
                            std::intptr_t lParam) {
    return static_cast<EditControl*>(owner)->DispatchMessage(id, wParam, lParam);
}

headless::Window* Item(const Dialog::Impl* impl, std::int32_t id) {
    return impl != nullptr ? headless::Child(impl->window, id) : nullptr;
}

// The template's controls as children of the dialog window; false when one cannot be made.
bool CreateControls(const DialogTemplate& tmpl, headless::Window* dialog) {
    for (std::size_t i = 0; i < tmpl.controlCount; ++i) {
        const ControlTemplate& control = tmpl.controls[i];
        headless::WindowSetup item;
        item.windowClass = ClassFor(control.kind);
        item.parent = dialog;
        item.id = control.id;
        item.text = control.text;
        item.rect =
            headless::DialogUnitsToPixels(control.x, control.y, control.width, control.height);
        item.visible = (control.styles & kStyleHidden) == 0;
        item.enabled = (control.styles & kStyleDisabled) == 0;
        item.readOnly = (control.styles & kStyleReadOnly) != 0;
        if (headless::CreateWindow(item) == nullptr) {
            return false;
        }
    }
    return true;
}

}  // namespace

Dialog::Dialog(std::int32_t templateId) : templateId_(templateId) {}

Dialog::~Dialog() {
    DestroyWindow();
}

void Dialog::DestroyWindow() {
    if (impl_ != nullptr) {
        headless::DestroyWindow(impl_->window);
        impl_.reset();
    }
}

bool Dialog::Create() {
    const DialogTemplate* tmpl = FindDialogTemplate(templateId_);
    if (tmpl == nullptr || impl_ != nullptr) {
        return false;
    }
    headless::WindowSetup setup;
    setup.windowClass = headless::WindowClass::Dialog;
    setup.visible = false;
    setup.frame = headless::kDialogFrame;
    const Rect client = headless::DialogUnitsToPixels(tmpl->x, tmpl->y, tmpl->width, tmpl->height);
    setup.rect = Rect{client.left, client.top, client.right + setup.frame.left + setup.frame.right,
                      client.bottom + setup.frame.top + setup.frame.bottom};
    auto impl = std::make_unique<Impl>();
    impl->window = headless::CreateWindow(setup);
    if (impl->window == nullptr) {
        return false;
    }
    // Memory may run out part-way: the window goes with the controls made so far.
    try {
        if (!CreateControls(*tmpl, impl->window)) {
            headless::DestroyWindow(impl->window);
            return false;
        }
    } catch (...) {
        headless::DestroyWindow(impl->window);
        throw;
    }
    headless::SetProcedure(impl->window, DialogProcedure, this);
    headless::SetPreTranslate(impl->window, DialogPreTranslate, this);
    impl_ = std::move(impl);
    const std::uint64_t failuresBefore = HandlerFailures();
    bool initialised = false;
    try {
        initialised = OnInitDialog();
    } catch (...) {
        initialised = false;
    }
    // A handler that failed meanwhile leaves a dialog that is not whole.
    if (!initialised || HandlerFailures() != failuresBefore) {
        headless::DestroyWindow(impl_->window);
        impl_.reset();
        return false;
    }
    return true;
}

NativeWindow Dialog::Handle() const {
    return NativeWindow{impl_ != nullptr ? impl_->window : nullptr};
}

std::string Dialog::ItemText(std::int32_t id, std::size_t maxChars) const {
    std::string text = headless::Text(Item(impl_.get(), id));
    if (text.size() > maxChars) {
        text.resize(maxChars);
    }
    return text;
}

void Dialog::SetItemText(std::int32_t id, std::string_view text) {
    headless::SetText(Item(impl_.get(), id), text);
}

bool Dialog::ItemEnabled(std::int32_t id) const {
    return headless::Enabled(Item(impl_.get(), id));
}

void Dialog::EnableItem(std::int32_t id, bool enable) {
    headless::SetEnabled(Item(impl_.get(), id), enable);
}

bool Dialog::ItemChecked(std::int32_t id) const {
    return headless::Checked(Item(impl_.get(), id));
}

void Dialog::SetItemChecked(std::int32_t id, bool checked) {
    headless::SetChecked(Item(impl_.get(), id), checked);
}

void Dialog::SetItemTextLimit(std::int32_t id, std::int32_t chars) {
    headless::SetTextLimit(Item(impl_.get(), id), chars);
}

std::int32_t Dialog::AddListItem(std::int32_t id, std::string_view text) {
    return headless::AddItem(Item(impl_.get(), id), text);
}

void Dialog::SetListItemData(std::int32_t id, std::int32_t index, std::intptr_t data) {
    headless::SetItemData(Item(impl_.get(), id), index, data);
}

std::intptr_t Dialog::ListItemData(std::int32_t id, std::int32_t index) const {
    return headless::ItemData(Item(impl_.get(), id), index);
}

void Dialog::SelectListItem(std::int32_t id, std::int32_t index) {
    headless::SelectItem(Item(impl_.get(), id), index);
}

std::int32_t Dialog::SelectedListItem(std::int32_t id) const {
    return headless::Selection(Item(impl_.get(), id));
}

Rect Dialog::WindowRect() const {
    return impl_ != nullptr ? headless::WindowRect(impl_->window) : Rect{};
}

void Dialog::WidenWindow(std::int32_t delta) {
    if (impl_ == nullptr) {
        return;
    }
    Rect r = headless::WindowRect(impl_->window);
    r.right += delta;
    headless::MoveWindow(impl_->window, r);
}

NativeWindow Dialog::Parent() const {
    return NativeWindow{impl_ != nullptr ? headless::Parent(impl_->window) : nullptr};
}

void Dialog::EnableWindow(NativeWindow window, bool enable) {
    headless::SetEnabled(headless::FromHandle(window.handle), enable);
}

void Dialog::PostMessage(MessageId id, std::uintptr_t wParam, std::intptr_t lParam) {
    if (impl_ != nullptr) {
        headless::Post(impl_->window, id, wParam, lParam);
    }
}

void Dialog::BindEdit(std::int32_t id, EditControl& edit) {
    headless::Window* item = Item(impl_.get(), id);
    if (item == nullptr || headless::ClassOf(item) != headless::WindowClass::Edit) {
        return;
    }
    headless::SetProcedure(item, EditProcedure, &edit);
    edit.AttachWindow(NativeWindow{item}, id, nullptr);
}

std::intptr_t Dialog::DefaultWindowProc(MessageId id, std::uintptr_t wParam, std::intptr_t lParam) {
    return impl_ != nullptr ? headless::CallDefault(impl_->window, id, wParam, lParam) : 0;
}

bool Dialog::PreTranslateMessage(const WindowMessage& message) {
    return impl_ != nullptr && headless::IsDialogMessage(impl_->window, message);
}

void Dialog::EndDialog(std::int32_t) {
    if (impl_ != nullptr) {
        headless::SetVisible(impl_->window, false);
    }
}

}  // namespace zarni::platform
