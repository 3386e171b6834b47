#pragma once

#include "platform/window_message.h"

namespace zarni::dialog {

// Posted by a numeric field to its dialog after a committed change or a wheel step: wParam is the
// field's control ID, lParam 0.
inline constexpr platform::MessageId WM_FIELDCHANGED = platform::kMessageApp + 1;

}  // namespace zarni::dialog
