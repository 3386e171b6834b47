#include "platform/ui_driver.h"
#include "platform/window_message.h"

#include "platform/win32/windows_api.h"
// After the system's headers, which it needs.
#include <commdlg.h>

#include <algorithm>
#include <deque>

#include "platform/win32/window_text.h"

namespace zarni::platform::driver {
namespace {

// The file name box of the system's save-file dialog: a combo box, or an edit in older layouts.
constexpr int kFileNameCombo = 0x047C;
constexpr int kFileNameEdit = 0x0480;
constexpr const char* kDialogClass = "#32770";
// Room for a path or title read from the file dialog.
constexpr int kTextChars = 1024;

HWND Item(NativeWindow dialog, std::int32_t id) {
    const auto hwnd = static_cast<HWND>(dialog.handle);
    return hwnd != nullptr && IsWindow(hwnd) ? GetDlgItem(hwnd, id) : nullptr;
}

// A person can only work a control that is enabled, in a window that is; the host decides where and
// whether the dialog is shown.
bool Usable(HWND item) {
    for (HWND w = item; w != nullptr; w = GetParent(w)) {
        if (!IsWindowEnabled(w)) {
            return false;
        }
    }
    return item != nullptr;
}

// The key's position in lParam of a key message: repeat count 1 and the scan code.
LPARAM KeyData(std::uintptr_t key, bool release) {
    const UINT scan = MapVirtualKeyA(static_cast<UINT>(key), MAPVK_VK_TO_VSC);
    LPARAM data = 1 | (static_cast<LPARAM>(scan & 0xFF) << 16);
    if (release) {
        data |= (1L << 30) | (1L << 31);
    }
    return data;
}

// The scripted answers for the next save-file dialogs, taken in turn (none left cancels, as the
// headless window system does), and what the dialogs opened with.
struct SaveFileScript {
    std::deque<std::optional<std::string>> answers;
    HHOOK hook = nullptr;
    SaveFileDialogSeen seen;
};
thread_local SaveFileScript script;

bool IsSaveFileDialog(HWND hwnd) {
    char className[16] = {};
    GetClassNameA(hwnd, className, sizeof className);
    return lstrcmpA(className, kDialogClass) == 0 && (GetDlgItem(hwnd, kFileNameCombo) != nullptr ||
                                                      GetDlgItem(hwnd, kFileNameEdit) != nullptr);
}

std::string CommonDialogText(HWND hwnd, UINT message) {
    std::string text(kTextChars, '\0');
    const LRESULT got =
        SendMessageA(hwnd, message, kTextChars, reinterpret_cast<LPARAM>(text.data()));
    if (got <= 0) {
        return {};
    }
    text.resize(static_cast<std::size_t>(std::min<LRESULT>(got, kTextChars)));
    // The length counts the terminating zero.
    while (!text.empty() && text.back() == '\0') {
        text.pop_back();
    }
    return text;
}

// Watches the thread's windows finish their dialog initialisation; the save-file dialog gets the
// scripted answer as a person would give it: a name typed into its box and OK, or Cancel.
LRESULT CALLBACK SaveFileHook(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION) {
        const auto* call = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
        // The question before an existing file is replaced: the person who chose it says yes.
        if (call->message == WM_INITDIALOG && !IsSaveFileDialog(call->hwnd) &&
            IsSaveFileDialog(GetWindow(call->hwnd, GW_OWNER))) {
            PostMessageA(call->hwnd, WM_COMMAND, MAKEWPARAM(IDYES, BN_CLICKED), 0);
        } else if (call->message == WM_INITDIALOG && IsSaveFileDialog(call->hwnd)) {
            const HWND hwnd = call->hwnd;
            std::optional<std::string> answer;
            if (!script.answers.empty()) {
                answer = std::move(script.answers.front());
                script.answers.pop_front();
            }
            ++script.seen.count;
            script.seen.title = win32::WindowText(hwnd);
            script.seen.fileName = CommonDialogText(hwnd, CDM_GETSPEC);
            script.seen.initialDirectory = CommonDialogText(hwnd, CDM_GETFOLDERPATH);
            if (answer.has_value()) {
                SetDlgItemTextA(hwnd, kFileNameCombo, answer->c_str());
                SetDlgItemTextA(hwnd, kFileNameEdit, answer->c_str());
                PostMessageA(hwnd, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
            } else {
                PostMessageA(hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
            }
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// Who hears of the dialog's text changes: the module sets its texts through WM_SETTEXT, which
// the hook sees on this thread however deep inside a call the module is.
struct TextWatchScript {
    HWND dialog = nullptr;
    TextWatch watch = nullptr;
    void* context = nullptr;
    HHOOK hook = nullptr;
};
thread_local TextWatchScript textWatch;

LRESULT CALLBACK TextWatchHook(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION && textWatch.watch != nullptr) {
        const auto* call = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
        if (call->message == WM_SETTEXT && call->lResult != FALSE &&
            GetParent(call->hwnd) == textWatch.dialog) {
            textWatch.watch(textWatch.context, GetDlgCtrlID(call->hwnd),
                            win32::WindowText(call->hwnd));
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// Every save-file dialog this thread opens is answered, so none waits for a person.
void EnsureSaveFileHook() {
    if (script.hook == nullptr) {
        script.hook =
            SetWindowsHookExA(WH_CALLWNDPROCRET, SaveFileHook, nullptr, GetCurrentThreadId());
    }
}

void PostToFocus(UINT message, WPARAM wParam, LPARAM lParam) {
    if (const HWND focus = GetFocus(); focus != nullptr) {
        PostMessageA(focus, message, wParam, lParam);
    }
}

}  // namespace

std::string Text(NativeWindow dialog, std::int32_t id) {
    const HWND item = Item(dialog, id);
    return item != nullptr ? win32::WindowText(item) : std::string();
}

bool Enabled(NativeWindow dialog, std::int32_t id) {
    const HWND item = Item(dialog, id);
    return item != nullptr && IsWindowEnabled(item);
}

bool Visible(NativeWindow dialog, std::int32_t id) {
    const HWND item = Item(dialog, id);
    return item != nullptr && (GetWindowLongA(item, GWL_STYLE) & WS_VISIBLE) != 0;
}

bool Checked(NativeWindow dialog, std::int32_t id) {
    const HWND item = Item(dialog, id);
    return item != nullptr && SendMessageA(item, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

std::vector<std::string> ListItems(NativeWindow dialog, std::int32_t id) {
    std::vector<std::string> items;
    const HWND list = Item(dialog, id);
    if (list == nullptr) {
        return items;
    }
    const LRESULT count = SendMessageA(list, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        const LRESULT length = SendMessageA(list, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0);
        std::string text(static_cast<std::size_t>(std::max<LRESULT>(length, 0)) + 1, '\0');
        const LRESULT got = SendMessageA(list, CB_GETLBTEXT, static_cast<WPARAM>(i),
                                         reinterpret_cast<LPARAM>(text.data()));
        text.resize(static_cast<std::size_t>(std::max<LRESULT>(got, 0)));
        items.push_back(text);
    }
    return items;
}

std::int32_t ListSelection(NativeWindow dialog, std::int32_t id) {
    const HWND list = Item(dialog, id);
    if (list == nullptr) {
        return -1;
    }
    const LRESULT index = SendMessageA(list, CB_GETCURSEL, 0, 0);
    return index < 0 ? -1 : static_cast<std::int32_t>(index);
}

Rect WindowRect(NativeWindow dialog) {
    RECT r{};
    const auto hwnd = static_cast<HWND>(dialog.handle);
    if (hwnd == nullptr || !IsWindow(hwnd) || !GetWindowRect(hwnd, &r)) {
        return {};
    }
    return Rect{r.left, r.top, r.right, r.bottom};
}

Rect ItemRect(NativeWindow dialog, std::int32_t id) {
    RECT r{};
    const HWND item = Item(dialog, id);
    if (item == nullptr || !GetWindowRect(item, &r)) {
        return {};
    }
    return Rect{r.left, r.top, r.right, r.bottom};
}

bool WindowVisible(NativeWindow dialog) {
    const auto hwnd = static_cast<HWND>(dialog.handle);
    return hwnd != nullptr && IsWindowVisible(hwnd);
}

std::int32_t FocusedControl(NativeWindow dialog) {
    const HWND focus = GetFocus();
    if (focus == nullptr || GetParent(focus) != static_cast<HWND>(dialog.handle)) {
        return 0;
    }
    return GetDlgCtrlID(focus);
}

void Show(NativeWindow dialog) {
    const auto hwnd = static_cast<HWND>(dialog.handle);
    if (hwnd == nullptr) {
        return;
    }
    ShowWindow(hwnd, SW_SHOW);
    SetActiveWindow(hwnd);
    Pump();
}

void Focus(NativeWindow dialog, std::int32_t id) {
    const HWND item = Item(dialog, id);
    if (Usable(item)) {
        SetFocus(item);
    }
    Pump();
}

namespace {

// The item, focused and with what the focus change queued handled; null when it cannot be used.
HWND FocusedItem(NativeWindow dialog, std::int32_t id) {
    const HWND item = Item(dialog, id);
    if (!Usable(item)) {
        return nullptr;
    }
    SetFocus(item);
    Pump();
    return item;
}

}  // namespace

void TypeText(NativeWindow dialog, std::int32_t id, std::string_view text) {
    const HWND item = FocusedItem(dialog, id);
    if (item == nullptr) {
        return;
    }
    PostMessageA(item, EM_SETSEL, 0, -1);
    for (const char c : text) {
        PostMessageA(item, WM_CHAR, static_cast<unsigned char>(c), 1);
    }
    Pump();
}

// The loop's translation turns the key-down into its character, as for a real key.
void PressKey(NativeWindow, std::uintptr_t key) {
    PostToFocus(WM_KEYDOWN, key, KeyData(key, false));
    PostToFocus(WM_KEYUP, key, KeyData(key, true));
    Pump();
}

void TurnWheel(NativeWindow dialog, std::int32_t id, std::int16_t distance) {
    const HWND item = FocusedItem(dialog, id);
    if (item == nullptr) {
        return;
    }
    RECT r{};
    GetWindowRect(item, &r);
    const LPARAM where = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    PostMessageA(item, WM_MOUSEWHEEL, MakeWheel(distance), where);
    Pump();
}

void Click(NativeWindow dialog, std::int32_t id) {
    const HWND item = Item(dialog, id);
    if (!Usable(item)) {
        return;
    }
    EnsureSaveFileHook();
    // The press takes the focus; the click follows what that queued.
    SetFocus(item);
    PostMessageA(item, BM_CLICK, 0, 0);
    Pump();
}

void SelectListItem(NativeWindow dialog, std::int32_t id, std::int32_t index) {
    const HWND list = FocusedItem(dialog, id);
    if (list == nullptr) {
        return;
    }
    SendMessageA(list, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    SendMessageA(static_cast<HWND>(dialog.handle), WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(list));
    Pump();
}

void CloseWindow(NativeWindow dialog) {
    const auto hwnd = static_cast<HWND>(dialog.handle);
    if (hwnd != nullptr) {
        PostMessageA(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
    }
    Pump();
}

void Pump() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

void WatchTexts(NativeWindow dialog, TextWatch watch, void* context) {
    textWatch.dialog = static_cast<HWND>(dialog.handle);
    textWatch.watch = watch;
    textWatch.context = context;
    if (watch != nullptr && textWatch.hook == nullptr) {
        textWatch.hook =
            SetWindowsHookExA(WH_CALLWNDPROCRET, TextWatchHook, nullptr, GetCurrentThreadId());
    } else if (watch == nullptr && textWatch.hook != nullptr) {
        UnhookWindowsHookEx(textWatch.hook);
        textWatch.hook = nullptr;
    }
}

void AnswerNextSaveFileDialog(std::optional<std::string> path) {
    script.answers.push_back(std::move(path));
    EnsureSaveFileHook();
}

SaveFileDialogSeen LastSaveFileDialog() {
    return script.seen;
}

Pixels CaptureChild(NativeWindow dialog, std::int32_t id) {
    Pixels pixels;
    const HWND child = Item(dialog, id);
    RECT client{};
    if (child == nullptr || !GetClientRect(child, &client) || client.right <= 0 ||
        client.bottom <= 0) {
        return pixels;
    }
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = client.right;
    info.bmiHeader.biHeight = -client.bottom;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    const HDC dc = CreateCompatibleDC(nullptr);
    const HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (dc == nullptr || bitmap == nullptr) {
        if (bitmap != nullptr) {
            DeleteObject(bitmap);
        }
        if (dc != nullptr) {
            DeleteDC(dc);
        }
        return pixels;
    }
    const HGDIOBJ previous = SelectObject(dc, bitmap);
    // The window paints its client area into ours as it paints the screen.
    SendMessageA(child, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
    GdiFlush();
    pixels.width = client.right;
    pixels.height = client.bottom;
    const auto* source = static_cast<const std::uint32_t*>(bits);
    pixels.argb.assign(source, source + static_cast<std::size_t>(pixels.width) * pixels.height);
    // The screen has no transparency.
    for (std::uint32_t& p : pixels.argb) {
        p |= 0xFF000000u;
    }
    SelectObject(dc, previous);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return pixels;
}

}  // namespace zarni::platform::driver
