#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/drawing_types.h"
#include "platform/save_file_dialog.h"
#include "platform/window_message.h"

// The headless window system: the one shared library that a host and the modules it loads use
// for their windows, as every program of a desktop shares the system's. Windows live in memory
// with their class, ID, text, states and rectangle; messages are sent or posted and pumped; input
// comes from whoever drives it (a host's test driver). One thread owns all windows.
namespace zarni::platform::headless {

enum class WindowClass : std::uint8_t {
    Dialog,
    Edit,
    PushButton,
    CheckBox,
    Static,
    GroupBox,
    ComboBox,
    Child,
};

struct Window;

// A window procedure and the object it belongs to.
using Procedure = std::intptr_t (*)(Window* window, void* owner, MessageId id,
                                    std::uintptr_t wParam, std::intptr_t lParam);

struct WindowSetup {
    WindowClass windowClass = WindowClass::Child;
    Window* parent = nullptr;  // null for a top-level window
    std::int32_t id = 0;
    std::string text;
    Rect rect;  // parent's client pixels; screen pixels for a top-level window
    bool visible = true;
    bool enabled = true;
    bool readOnly = false;
    Rect frame;  // top-level only: frame widths around the client area, left/top/right/bottom
};

// Creation and lookup. Handles are the Window pointers; FromHandle is null for one that is gone.
Window* CreateWindow(const WindowSetup& setup);
void DestroyWindow(Window* window);
Window* FromHandle(const void* handle);
Window* Parent(Window* window);
Window* Child(Window* parent, std::int32_t id);
std::int32_t Id(Window* window);
WindowClass ClassOf(Window* window);

// States.
std::string Text(Window* window);
void SetText(Window* window, std::string_view text);
bool Enabled(Window* window);
void SetEnabled(Window* window, bool enabled);
bool Visible(Window* window);
void SetVisible(Window* window, bool visible);
Rect WindowRect(Window* window);  // screen pixels, frame included
void MoveWindow(Window* window, const Rect& screenRect);
void SetTextLimit(Window* window, std::int32_t chars);
bool Checked(Window* window);
void SetChecked(Window* window, bool checked);

// Drop-down lists.
std::int32_t AddItem(Window* list, std::string_view text);
void SetItemData(Window* list, std::int32_t index, std::intptr_t data);
std::intptr_t ItemData(Window* list, std::int32_t index);
void SelectItem(Window* list, std::int32_t index);
std::int32_t Selection(Window* list);
std::vector<std::string> Items(Window* list);

// Messages. SetProcedure replaces the window's procedure (subclassing); CallDefault runs its
// class's own handling.
void SetProcedure(Window* window, Procedure procedure, void* owner);
std::intptr_t CallDefault(Window* window, MessageId id, std::uintptr_t wParam,
                          std::intptr_t lParam);
std::intptr_t Send(Window* window, MessageId id, std::uintptr_t wParam, std::intptr_t lParam);
void Post(Window* window, MessageId id, std::uintptr_t wParam, std::intptr_t lParam);
// Dispatches queued messages until none is left; each first goes to the pre-translation of its
// top-level window.
void Pump();
using PreTranslate = bool (*)(void* owner, const WindowMessage& message);
void SetPreTranslate(Window* topLevel, PreTranslate hook, void* owner);
// The dialog processing of keyboard messages; true when it handled the message.
bool IsDialogMessage(Window* dialog, const WindowMessage& message);

// Whoever wants to see every text change of a top-level window's controls as it happens.
using TextObserver = void (*)(void* context, Window* window, const std::string& text);
void ObserveTexts(Window* topLevel, TextObserver observer, void* context);

// Keyboard focus.
Window* Focus();
void SetFocus(Window* window);

// Our own messages of the edit and button classes.
inline constexpr MessageId kMessageSelectAll = 0x00B1;  // an edit selects its whole text
inline constexpr MessageId kMessageClick = 0x00F5;      // a button is clicked

// The save-file dialog: the answers a driver scripted, taken in turn; none left cancels.
void ScriptSaveFileAnswer(std::optional<std::string> path);
std::optional<std::string> RunSaveFileDialog(const SaveFileRequest& request);
struct SaveFileRecord {
    std::int32_t count = 0;
    SaveFileRequest last;
};
SaveFileRecord SaveFileDialogs();

// The pixels a child window shows, 0xAARRGGBB in rows of width values; sized on first use.
std::uint32_t* Pixels(Window* window, std::int32_t width, std::int32_t height);
bool ReadPixels(Window* window, std::int32_t& width, std::int32_t& height,
                std::vector<std::uint32_t>& argb);

}  // namespace zarni::platform::headless
