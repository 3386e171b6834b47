#pragma once

#include <cstdint>
#include <string>

#include "command_line.h"
#include "platform/window_message.h"

namespace zarni::host {

// Types text into a field and commits it with Enter, as a person would.
void Enter(platform::NativeWindow dialog, std::int32_t id, const std::string& text);

// Types the options' values into the dialog's fields, ticks "write file" and sets its path.
void ApplyOptions(const Options& options, platform::NativeWindow dialog);

}  // namespace zarni::host
