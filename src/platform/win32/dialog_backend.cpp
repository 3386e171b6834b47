#include "platform/win32/windows_api.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/dialog.h"
#include "platform/edit_control.h"
#include "platform/handler_failures.h"
#include "platform/win32/module_instance.h"
#include "platform/win32/window_text.h"

namespace zarni::platform {

// The dialog window with its procedure subclassed, so that every message reaches
// Dialog::WindowProc first and the system's dialog procedure only through DefaultWindowProc.
struct Dialog::Impl {
    Dialog* owner = nullptr;
    HWND hwnd = nullptr;         // null before creation and once destroyed
    WNDPROC original = nullptr;  // the dialog class's own window procedure
    bool initFailed = false;     // OnInitDialog threw: the creation fails

    static INT_PTR CALLBACK DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK SubclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK GetMessageHook(int code, WPARAM wParam, LPARAM lParam);
};

namespace {

constexpr const char* kEditProperty = "ZarniEditControl";

// The dialogs of this thread, for pre-translating the messages its loop takes from the queue.
// Made with the thread's first dialog and gone with its last: a thread-local object with a
// destructor would have the runtime register it on first use, and the runtime swallows a failure
// to do so, where running out of memory must fail the dialog's creation.
struct ThreadDialogs {
    std::vector<Dialog::Impl*> live;
    HHOOK hook = nullptr;
};
thread_local ThreadDialogs* threadDialogs = nullptr;

Dialog::Impl* ImplOf(HWND hwnd) {
    return reinterpret_cast<Dialog::Impl*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
}

void Register(Dialog::Impl* impl) {
    if (threadDialogs == nullptr) {
        threadDialogs = new ThreadDialogs;
    }
    threadDialogs->live.push_back(impl);
    if (threadDialogs->hook == nullptr) {
        threadDialogs->hook = SetWindowsHookExA(WH_GETMESSAGE, Dialog::Impl::GetMessageHook,
                                                nullptr, GetCurrentThreadId());
    }
}

void Unregister(Dialog::Impl* impl) {
    if (threadDialogs == nullptr) {
        return;
    }
    auto& live = threadDialogs->live;
    live.erase(std::remove(live.begin(), live.end(), impl), live.end());
    if (live.empty()) {
        if (threadDialogs->hook != nullptr) {
            UnhookWindowsHookEx(threadDialogs->hook);
        }
        delete threadDialogs;
        threadDialogs = nullptr;
    }
}

LRESULT CALLBACK EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* edit = static_cast<EditControl*>(GetPropA(hwnd, kEditProperty));
    if (edit == nullptr) {
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
    if (message == WM_NCDESTROY) {
        const auto original = reinterpret_cast<WNDPROC>(edit->DefaultProcedure());
        SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
        RemovePropA(hwnd, kEditProperty);
        edit->AttachWindow(NativeWindow{}, edit->ControlId(), nullptr);
        return CallWindowProcA(original, hwnd, message, wParam, lParam);
    }
    return edit->DispatchMessage(message, wParam, static_cast<std::intptr_t>(lParam));
}

HWND Item(const Dialog::Impl* impl, std::int32_t id) {
    return impl != nullptr && impl->hwnd != nullptr ? GetDlgItem(impl->hwnd, id) : nullptr;
}

}  // namespace

INT_PTR CALLBACK Dialog::Impl::DialogProc(HWND hwnd, UINT message, WPARAM /*wParam*/,
                                          LPARAM lParam) {
    if (message != WM_INITDIALOG) {
        // Everything else reached Dialog::WindowProc through the subclass already.
        return FALSE;
    }
    auto* impl = reinterpret_cast<Impl*>(lParam);
    impl->hwnd = hwnd;
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(impl));
    impl->original = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(SubclassProc)));
    // Nothing may unwind through the system's dialog creation: a failure is reported to Create.
    try {
        Register(impl);
        return impl->owner->OnInitDialog() ? TRUE : FALSE;
    } catch (...) {
        impl->initFailed = true;
        return FALSE;
    }
}

LRESULT CALLBACK Dialog::Impl::SubclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Impl* impl = ImplOf(hwnd);
    if (impl == nullptr) {
        return DefDlgProcA(hwnd, message, wParam, lParam);
    }
    if (message == WM_NCDESTROY) {
        const WNDPROC original = impl->original;
        SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
        Unregister(impl);
        impl->hwnd = nullptr;
        impl->original = nullptr;
        return CallWindowProcA(original, hwnd, message, wParam, lParam);
    }
    return impl->owner->DispatchMessage(message, wParam, static_cast<std::intptr_t>(lParam));
}

// The host's loop takes a message: a dialog of this thread sees it first when it is meant for the
// dialog or one of its controls; a consumed message goes on as nothing.
LRESULT CALLBACK Dialog::Impl::GetMessageHook(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION && wParam == PM_REMOVE && threadDialogs != nullptr) {
        auto* msg = reinterpret_cast<MSG*>(lParam);
        // A hook runs inside the system's frames: nothing may unwind through it.
        try {
            // A dialog may come or go while one of them handles the message.
            const std::vector<Impl*> live = threadDialogs->live;
            for (Impl* impl : live) {
                if (impl->hwnd == nullptr ||
                    (msg->hwnd != impl->hwnd && !IsChild(impl->hwnd, msg->hwnd))) {
                    continue;
                }
                const WindowMessage message{NativeWindow{msg->hwnd}, msg->message, msg->wParam,
                                            static_cast<std::intptr_t>(msg->lParam)};
                if (impl->owner->DispatchPreTranslate(message)) {
                    msg->message = WM_NULL;
                    msg->wParam = 0;
                    msg->lParam = 0;
                }
                break;
            }
        } catch (...) {
            NoteHandlerFailure();
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

Dialog::Dialog(std::int32_t templateId) : templateId_(templateId) {}

Dialog::~Dialog() {
    DestroyWindow();
}

void Dialog::DestroyWindow() {
    if (impl_ != nullptr && impl_->hwnd != nullptr) {
        ::DestroyWindow(impl_->hwnd);
    }
}

bool Dialog::Create() {
    if (impl_ != nullptr && impl_->hwnd != nullptr) {
        return false;
    }
    impl_ = std::make_unique<Impl>();
    impl_->owner = this;
    const std::uint64_t failuresBefore = HandlerFailures();
    const HWND hwnd =
        CreateDialogParamA(win32::ModuleInstance(), MAKEINTRESOURCEA(templateId_), nullptr,
                           Impl::DialogProc, reinterpret_cast<LPARAM>(impl_.get()));
    // A handler that failed while the dialog was made (its plot window, a field) leaves a dialog
    // that is not whole.
    const bool partFailed = HandlerFailures() != failuresBefore;
    if (hwnd != nullptr && (impl_->initFailed || partFailed || impl_->hwnd != hwnd)) {
        ::DestroyWindow(hwnd);
        impl_.reset();
        return false;
    }
    return hwnd != nullptr;
}

NativeWindow Dialog::Handle() const {
    return NativeWindow{impl_ != nullptr ? impl_->hwnd : nullptr};
}

std::string Dialog::ItemText(std::int32_t id, std::size_t maxChars) const {
    const HWND item = Item(impl_.get(), id);
    if (item == nullptr) {
        return {};
    }
    return win32::WindowText(item, maxChars);
}

void Dialog::SetItemText(std::int32_t id, std::string_view text) {
    if (const HWND item = Item(impl_.get(), id); item != nullptr) {
        SetWindowTextA(item, std::string(text).c_str());
    }
}

bool Dialog::ItemEnabled(std::int32_t id) const {
    const HWND item = Item(impl_.get(), id);
    return item != nullptr && IsWindowEnabled(item);
}

void Dialog::EnableItem(std::int32_t id, bool enable) {
    if (const HWND item = Item(impl_.get(), id); item != nullptr) {
        ::EnableWindow(item, enable ? TRUE : FALSE);
    }
}

bool Dialog::ItemChecked(std::int32_t id) const {
    const HWND item = Item(impl_.get(), id);
    return item != nullptr && SendMessageA(item, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void Dialog::SetItemChecked(std::int32_t id, bool checked) {
    if (const HWND item = Item(impl_.get(), id); item != nullptr) {
        SendMessageA(item, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
    }
}

void Dialog::SetItemTextLimit(std::int32_t id, std::int32_t chars) {
    if (const HWND item = Item(impl_.get(), id); item != nullptr) {
        SendMessageA(item, EM_LIMITTEXT, static_cast<WPARAM>(std::max(chars, 0)), 0);
    }
}

std::int32_t Dialog::AddListItem(std::int32_t id, std::string_view text) {
    const HWND item = Item(impl_.get(), id);
    if (item == nullptr) {
        return -1;
    }
    const std::string copy(text);
    const LRESULT index =
        SendMessageA(item, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(copy.c_str()));
    return index < 0 ? -1 : static_cast<std::int32_t>(index);
}

void Dialog::SetListItemData(std::int32_t id, std::int32_t index, std::intptr_t data) {
    if (const HWND item = Item(impl_.get(), id); item != nullptr) {
        SendMessageA(item, CB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(data));
    }
}

std::intptr_t Dialog::ListItemData(std::int32_t id, std::int32_t index) const {
    const HWND item = Item(impl_.get(), id);
    if (item == nullptr) {
        return -1;
    }
    return static_cast<std::intptr_t>(
        SendMessageA(item, CB_GETITEMDATA, static_cast<WPARAM>(index), 0));
}

void Dialog::SelectListItem(std::int32_t id, std::int32_t index) {
    if (const HWND item = Item(impl_.get(), id); item != nullptr) {
        SendMessageA(item, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    }
}

std::int32_t Dialog::SelectedListItem(std::int32_t id) const {
    const HWND item = Item(impl_.get(), id);
    if (item == nullptr) {
        return -1;
    }
    const LRESULT index = SendMessageA(item, CB_GETCURSEL, 0, 0);
    return index < 0 ? -1 : static_cast<std::int32_t>(index);
}

Rect Dialog::WindowRect() const {
    RECT r{};
    if (impl_ == nullptr || impl_->hwnd == nullptr || !GetWindowRect(impl_->hwnd, &r)) {
        return {};
    }
    return Rect{r.left, r.top, r.right, r.bottom};
}

void Dialog::WidenWindow(std::int32_t delta) {
    const Rect r = WindowRect();
    if (impl_ == nullptr || impl_->hwnd == nullptr) {
        return;
    }
    SetWindowPos(impl_->hwnd, nullptr, 0, 0, r.Width() + delta, r.Height(),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

NativeWindow Dialog::Parent() const {
    if (impl_ == nullptr || impl_->hwnd == nullptr) {
        return {};
    }
    return NativeWindow{GetParent(impl_->hwnd)};
}

void Dialog::EnableWindow(NativeWindow window, bool enable) {
    if (window.handle != nullptr) {
        ::EnableWindow(static_cast<HWND>(window.handle), enable ? TRUE : FALSE);
    }
}

void Dialog::PostMessage(MessageId id, std::uintptr_t wParam, std::intptr_t lParam) {
    if (impl_ != nullptr && impl_->hwnd != nullptr) {
        ::PostMessageA(impl_->hwnd, id, wParam, lParam);
    }
}

void Dialog::BindEdit(std::int32_t id, EditControl& edit) {
    const HWND item = Item(impl_.get(), id);
    if (item == nullptr || GetPropA(item, kEditProperty) != nullptr) {
        return;
    }
    SetPropA(item, kEditProperty, &edit);
    const auto original = reinterpret_cast<void*>(
        SetWindowLongPtrA(item, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(EditProc)));
    edit.AttachWindow(NativeWindow{item}, id, original);
}

std::intptr_t Dialog::DefaultWindowProc(MessageId id, std::uintptr_t wParam, std::intptr_t lParam) {
    if (impl_ == nullptr || impl_->hwnd == nullptr || impl_->original == nullptr) {
        return 0;
    }
    return CallWindowProcA(impl_->original, impl_->hwnd, id, wParam, lParam);
}

// The system's keyboard handling of dialogs: Tab, Enter to the default command unless the focused
// control asks for it, Escape to Cancel. It dispatches what it handles itself.
bool Dialog::PreTranslateMessage(const WindowMessage& message) {
    if (impl_ == nullptr || impl_->hwnd == nullptr || message.id < WM_KEYFIRST ||
        message.id > WM_KEYLAST) {
        return false;
    }
    MSG msg{};
    msg.hwnd = static_cast<HWND>(message.target.handle);
    msg.message = message.id;
    msg.wParam = message.wParam;
    msg.lParam = static_cast<LPARAM>(message.lParam);
    msg.time = GetMessageTime();
    return IsDialogMessageA(impl_->hwnd, &msg) != FALSE;
}

void Dialog::EndDialog(std::int32_t result) {
    if (impl_ != nullptr && impl_->hwnd != nullptr) {
        ::EndDialog(impl_->hwnd, result);
    }
}

}  // namespace zarni::platform
