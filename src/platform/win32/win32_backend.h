#pragma once

#include "platform/win32/windows_api.h"

#include <cstdint>
#include <string>

#include "platform/child_window.h"
#include "platform/graphics_path.h"
#include "platform/offscreen_image.h"
#include "platform/win32/gdiplus_flat.h"

namespace zarni::platform {

struct OffscreenImage::Impl {
    HDC dc = nullptr;               // memory DC with bitmap selected, owned
    HBITMAP bitmap = nullptr;       // 32-bit top-down DIB section, owned
    HGDIOBJ previous = nullptr;     // the DC's bitmap before ours
    std::uint32_t* bits = nullptr;  // width × height pixels, 0xAARRGGBB, owned by bitmap
    std::int32_t width = 0;         // pixels
    std::int32_t height = 0;        // pixels
};

struct FontFamily::Impl {
    std::wstring name;
    gdiplus::GpFontFamily* family = nullptr;  // owned; null until GDI+ resolves the name
    std::string requested;                    // the name asked for, matched when asked
};

struct GraphicsPath::Impl {
    gdiplus::GpPath* path = nullptr;  // owned; null when GDI+ could not make one
};

struct ChildWindow::Impl {
    HWND hwnd = nullptr;               // null once destroyed
    ChildWindow* owner = nullptr;      // the object that wraps this window
    WindowHandler* handler = nullptr;  // not owned; null once the window is going away
    ChildWindowStyle style;
};

namespace win32 {

// Converts ASCII or the system code page text to UTF-16.
std::wstring Widen(const std::string& text);

}  // namespace win32

}  // namespace zarni::platform
