#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "platform/child_window.h"
#include "platform/graphics_path.h"
#include "platform/offscreen_image.h"

namespace zarni::platform {

struct OffscreenImage::Impl {
    cairo_surface_t* surface = nullptr;  // CAIRO_FORMAT_ARGB32, owned
    std::int32_t width = 0;              // pixels
    std::int32_t height = 0;             // pixels
};

struct FontFamily::Impl {
    cairo_font_face_t* face = nullptr;  // owned reference
    std::string resolvedName;
};

namespace headless {

struct LineFigure {
    PointF from;
    PointF to;
};

struct TextFigure {
    std::string text;
    cairo_font_face_t* face = nullptr;  // owned reference
    float emSize = 0.0f;                // pixels
    PointF origin;
    StringFormat format;
};

struct CurveFigure {
    std::vector<PointF> points;
    float tension = 0.0f;
};

using Figure = std::variant<LineFigure, TextFigure, CurveFigure>;

}  // namespace headless

struct GraphicsPath::Impl {
    std::vector<headless::Figure> figures;
    ~Impl();
};

namespace headless {
struct Window;
}

struct ChildWindow::Impl {
    ChildWindowStyle style;
    Rect client;                         // left and top 0
    WindowHandler* handler = nullptr;    // not owned; null once the window is going away
    cairo_surface_t* screen = nullptr;   // what the client area shows, owned
    headless::Window* window = nullptr;  // its window in the window system, when it has a parent
};

}  // namespace zarni::platform
