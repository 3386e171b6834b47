#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/child_window.h"
#include "platform/drawing_types.h"

namespace zarni::platform::driver {

// How a host works a module's dialog as a person would, from the window handle the module gave it:
// through the window system's own input and queries, never through the module's code. Every action
// handles what it queued before it returns, as the host's message loop would.

// What a person sees of one control.
std::string Text(NativeWindow dialog, std::int32_t id);
bool Enabled(NativeWindow dialog, std::int32_t id);
bool Visible(NativeWindow dialog, std::int32_t id);
bool Checked(NativeWindow dialog, std::int32_t id);
std::vector<std::string> ListItems(NativeWindow dialog, std::int32_t id);
// -1 when nothing is selected.
std::int32_t ListSelection(NativeWindow dialog, std::int32_t id);
// The dialog's window rectangle in screen pixels; empty for a window that does not exist.
Rect WindowRect(NativeWindow dialog);
bool WindowVisible(NativeWindow dialog);
// A control's window rectangle in screen pixels; empty for one that does not exist.
Rect ItemRect(NativeWindow dialog, std::int32_t id);
// The control that has the keyboard focus, 0 when none of the dialog's has it.
std::int32_t FocusedControl(NativeWindow dialog);

// Shows the dialog and gives it the focus.
void Show(NativeWindow dialog);
// Moves the keyboard focus to a control, as a click into it does; the control that had it loses it.
void Focus(NativeWindow dialog, std::int32_t id);
// Focuses an edit control, selects all its text and types text over it, one character at a time.
void TypeText(NativeWindow dialog, std::int32_t id, std::string_view text);
// A key pressed and released on the focused control: key-down, the character, key-up.
void PressKey(NativeWindow dialog, std::uintptr_t key);
// Wheel notches (or a part of one) over a control, which has the focus first.
void TurnWheel(NativeWindow dialog, std::int32_t id, std::int16_t distance);
// A mouse click on a push button or check box (which takes the focus, as a click does).
void Click(NativeWindow dialog, std::int32_t id);
// Selects an item of a drop-down list as a person picks it.
void SelectListItem(NativeWindow dialog, std::int32_t id, std::int32_t index);
// The close command of the window frame.
void CloseWindow(NativeWindow dialog);
// Handles every queued message.
void Pump();

// Calls watch with the control's ID and new text whenever a control of dialog changes its text,
// also while the module is busy inside a call; null stops watching.
using TextWatch = void (*)(void* context, std::int32_t id, const std::string& text);
void WatchTexts(NativeWindow dialog, TextWatch watch, void* context);

// The answer the next save-file dialog gets: a full path to confirm, or nothing to cancel.
void AnswerNextSaveFileDialog(std::optional<std::string> path);
// What the last save-file dialog was opened with (title and initial directory), and how many
// opened.
struct SaveFileDialogSeen {
    std::int32_t count = 0;
    std::string title;
    std::string fileName;
    std::string initialDirectory;
};
SaveFileDialogSeen LastSaveFileDialog();

// The pixels a child window shows now, as 0xAARRGGBB rows top to bottom; empty if there is none.
struct Pixels {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint32_t> argb;  // width × height
};
Pixels CaptureChild(NativeWindow dialog, std::int32_t id);

}  // namespace zarni::platform::driver
