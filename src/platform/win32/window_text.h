#pragma once

#include <algorithm>
#include <climits>
#include <cstddef>
#include <string>

#include "platform/win32/windows_api.h"

namespace zarni::platform::win32 {

// Up to maxChars characters of the window's text.
inline std::string WindowText(HWND hwnd, std::size_t maxChars) {
    const std::size_t chars = std::min<std::size_t>(maxChars, INT_MAX - 1);
    std::string text(chars + 1, '\0');
    const int got = GetWindowTextA(hwnd, text.data(), static_cast<int>(text.size()));
    text.resize(static_cast<std::size_t>(std::max(got, 0)));
    return text;
}

// The whole text.
inline std::string WindowText(HWND hwnd) {
    return WindowText(hwnd, static_cast<std::size_t>(std::max(GetWindowTextLengthA(hwnd), 0)));
}

}  // namespace zarni::platform::win32
