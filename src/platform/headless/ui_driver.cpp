#include "platform/ui_driver.h"

#include "platform/headless/window_system.h"

namespace zarni::platform::driver {

namespace {

headless::Window* Item(NativeWindow dialog, std::int32_t id) {
    return headless::Child(headless::FromHandle(dialog.handle), id);
}

// A person can act on a control only while it and its dialog are enabled.
bool Usable(headless::Window* window) {
    for (headless::Window* w = window; w != nullptr; w = headless::Parent(w)) {
        if (!headless::Enabled(w)) {
            return false;
        }
    }
    return window != nullptr;
}

void PostToFocus(MessageId id, std::uintptr_t wParam, std::intptr_t lParam) {
    if (headless::Window* focus = headless::Focus(); focus != nullptr) {
        headless::Post(focus, id, wParam, lParam);
    }
}

}  // namespace

std::string Text(NativeWindow dialog, std::int32_t id) {
    return headless::Text(Item(dialog, id));
}

bool Enabled(NativeWindow dialog, std::int32_t id) {
    return headless::Enabled(Item(dialog, id));
}

bool Visible(NativeWindow dialog, std::int32_t id) {
    return headless::Visible(Item(dialog, id));
}

bool Checked(NativeWindow dialog, std::int32_t id) {
    return headless::Checked(Item(dialog, id));
}

std::vector<std::string> ListItems(NativeWindow dialog, std::int32_t id) {
    return headless::Items(Item(dialog, id));
}

std::int32_t ListSelection(NativeWindow dialog, std::int32_t id) {
    return headless::Selection(Item(dialog, id));
}

Rect WindowRect(NativeWindow dialog) {
    return headless::WindowRect(headless::FromHandle(dialog.handle));
}

Rect ItemRect(NativeWindow dialog, std::int32_t id) {
    return headless::WindowRect(Item(dialog, id));
}

bool WindowVisible(NativeWindow dialog) {
    return headless::Visible(headless::FromHandle(dialog.handle));
}

std::int32_t FocusedControl(NativeWindow dialog) {
    headless::Window* focus = headless::Focus();
    if (focus == nullptr || headless::Parent(focus) != headless::FromHandle(dialog.handle)) {
        return 0;
    }
    return headless::Id(focus);
}

void Show(NativeWindow dialog) {
    headless::Window* window = headless::FromHandle(dialog.handle);
    headless::SetVisible(window, true);
    Pump();
}

void Focus(NativeWindow dialog, std::int32_t id) {
    headless::Window* item = Item(dialog, id);
    if (Usable(item)) {
        headless::SetFocus(item);
    }
    Pump();
}

namespace {

// The item, focused and with what the focus change queued handled; null when it cannot be used.
headless::Window* FocusedItem(NativeWindow dialog, std::int32_t id) {
    headless::Window* item = Item(dialog, id);
    if (!Usable(item)) {
        return nullptr;
    }
    headless::SetFocus(item);
    Pump();
    return item;
}

}  // namespace

void TypeText(NativeWindow dialog, std::int32_t id, std::string_view text) {
    headless::Window* item = FocusedItem(dialog, id);
    if (item == nullptr) {
        return;
    }
    headless::Post(item, headless::kMessageSelectAll, 0, -1);
    for (const char c : text) {
        headless::Post(item, kMessageChar, static_cast<unsigned char>(c), 1);
    }
    Pump();
}

void PressKey(NativeWindow, std::uintptr_t key) {
    PostToFocus(kMessageKeyDown, key, 1);
    PostToFocus(kMessageChar, key, 1);
    PostToFocus(kMessageKeyUp, key, 1);
    Pump();
}

void TurnWheel(NativeWindow dialog, std::int32_t id, std::int16_t distance) {
    headless::Window* item = FocusedItem(dialog, id);
    if (item == nullptr) {
        return;
    }
    headless::Post(item, kMessageMouseWheel, MakeWheel(distance), 0);
    Pump();
}

void Click(NativeWindow dialog, std::int32_t id) {
    headless::Window* item = Item(dialog, id);
    if (!Usable(item)) {
        return;
    }
    // The press takes the focus; the release, queued behind what that posted, clicks.
    headless::SetFocus(item);
    headless::Post(item, headless::kMessageClick, 0, 0);
    Pump();
}

void SelectListItem(NativeWindow dialog, std::int32_t id, std::int32_t index) {
    headless::Window* list = FocusedItem(dialog, id);
    if (list == nullptr) {
        return;
    }
    headless::SelectItem(list, index);
    headless::Send(headless::FromHandle(dialog.handle), kMessageCommand,
                   MakeCommand(id, kNotifySelectionChanged), reinterpret_cast<std::intptr_t>(list));
    Pump();
}

void CloseWindow(NativeWindow dialog) {
    headless::Post(headless::FromHandle(dialog.handle), kMessageClose, 0, 0);
    Pump();
}

void Pump() {
    headless::Pump();
}

namespace {

struct TextWatchBinding {
    TextWatch watch = nullptr;
    void* context = nullptr;
};

void ForwardText(void* binding, headless::Window* window, const std::string& text) {
    const auto* b = static_cast<const TextWatchBinding*>(binding);
    b->watch(b->context, headless::Id(window), text);
}

}  // namespace

void WatchTexts(NativeWindow dialog, TextWatch watch, void* context) {
    static TextWatchBinding binding;
    binding = TextWatchBinding{watch, context};
    headless::ObserveTexts(headless::FromHandle(dialog.handle),
                           watch != nullptr ? ForwardText : nullptr, &binding);
}

void AnswerNextSaveFileDialog(std::optional<std::string> path) {
    headless::ScriptSaveFileAnswer(std::move(path));
}

SaveFileDialogSeen LastSaveFileDialog() {
    const headless::SaveFileRecord record = headless::SaveFileDialogs();
    return SaveFileDialogSeen{record.count, record.last.title, record.last.fileName,
                              record.last.initialDirectory};
}

Pixels CaptureChild(NativeWindow dialog, std::int32_t id) {
    Pixels pixels;
    if (!headless::ReadPixels(Item(dialog, id), pixels.width, pixels.height, pixels.argb)) {
        return Pixels{};
    }
    return pixels;
}

}  // namespace zarni::platform::driver
