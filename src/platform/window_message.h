#pragma once

#include <cstdint>

#include "platform/child_window.h"

namespace zarni::platform {

// Message numbers and codes of the platform's window system. The values are the window system's
// own, so that both backends deliver the same numbers.
using MessageId = std::uint32_t;

inline constexpr MessageId kMessageSetFocus = 0x0007;
inline constexpr MessageId kMessageKillFocus = 0x0008;
inline constexpr MessageId kMessageClose = 0x0010;
inline constexpr MessageId kMessageGetDialogCode = 0x0087;
inline constexpr MessageId kMessageKeyDown = 0x0100;
inline constexpr MessageId kMessageKeyUp = 0x0101;
inline constexpr MessageId kMessageChar = 0x0102;
inline constexpr MessageId kMessageCommand = 0x0111;
inline constexpr MessageId kMessageMouseWheel = 0x020A;
inline constexpr MessageId kMessageApp = 0x8000;  // first message number free for applications

// Key codes of key-down and character messages.
inline constexpr std::uintptr_t kKeyReturn = 13;
inline constexpr std::uintptr_t kKeyEscape = 27;

// One wheel notch.
inline constexpr std::int32_t kWheelDelta = 120;

// Notification codes a control sends its parent with kMessageCommand.
inline constexpr std::int32_t kNotifyClicked = 0;           // push button or check box
inline constexpr std::int32_t kNotifySelectionChanged = 1;  // drop-down list
inline constexpr std::int32_t kNotifyKillFocus = 0x0200;    // edit control

// Command IDs of the dialog's own commands.
inline constexpr std::int32_t kCommandOk = 1;
inline constexpr std::int32_t kCommandCancel = 2;

// Answer bits of kMessageGetDialogCode: the control takes every key, Enter included.
inline constexpr std::intptr_t kDialogCodeWantAllKeys = 0x0004;

// One message as the window system queues or sends it.
struct WindowMessage {
    NativeWindow target;
    MessageId id = 0;
    std::uintptr_t wParam = 0;
    std::intptr_t lParam = 0;
};

// wParam of kMessageCommand: control ID in the low word, notification code in the high word.
constexpr std::int32_t CommandId(std::uintptr_t wParam) {
    return static_cast<std::int32_t>(wParam & 0xFFFF);
}
constexpr std::int32_t CommandNotification(std::uintptr_t wParam) {
    return static_cast<std::int32_t>((wParam >> 16) & 0xFFFF);
}
constexpr std::uintptr_t MakeCommand(std::int32_t id, std::int32_t notification) {
    return (static_cast<std::uintptr_t>(notification & 0xFFFF) << 16) |
           static_cast<std::uintptr_t>(id & 0xFFFF);
}

// wParam of kMessageMouseWheel: the signed distance in the high word.
constexpr std::int16_t WheelDistance(std::uintptr_t wParam) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>((wParam >> 16) & 0xFFFF));
}
constexpr std::uintptr_t MakeWheel(std::int16_t distance) {
    return static_cast<std::uintptr_t>(static_cast<std::uint16_t>(distance)) << 16;
}

}  // namespace zarni::platform
