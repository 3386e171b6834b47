#include "platform/graphics.h"

#include "platform/graphics_path.h"
#include "platform/offscreen_image.h"
#include "platform/win32/win32_backend.h"

namespace zarni::platform {
namespace {

gdiplus::Argb ToArgb(Color c) {
    return gdiplus::ToArgb(c.alpha, c.red, c.green, c.blue);
}

}  // namespace

struct Graphics::Impl {
    gdiplus::GpGraphics* graphics = nullptr;  // owned; null when GDI+ is not running
};

// GDI+'s default pixel offset puts integer coordinates on pixel centres, as the interface wants.
Graphics::Graphics(OffscreenImage& image) : impl_(std::make_unique<Impl>()) {
    if (image.Native().dc == nullptr ||
        gdiplus::GdipCreateFromHDC(image.Native().dc, &impl_->graphics) != gdiplus::kOk) {
        impl_->graphics = nullptr;
        return;
    }
    gdiplus::GdipSetSmoothingMode(impl_->graphics, gdiplus::kSmoothingModeNone);
}

Graphics::~Graphics() {
    if (impl_->graphics != nullptr) {
        gdiplus::GdipDeleteGraphics(impl_->graphics);
    }
}

void Graphics::Clear(Color color) {
    if (impl_->graphics != nullptr) {
        gdiplus::GdipGraphicsClear(impl_->graphics, ToArgb(color));
    }
}

void Graphics::SetAntiAlias(bool on) {
    if (impl_->graphics != nullptr) {
        gdiplus::GdipSetSmoothingMode(
            impl_->graphics, on ? gdiplus::kSmoothingModeAntiAlias : gdiplus::kSmoothingModeNone);
    }
}

void Graphics::DrawPath(const Pen& pen, const GraphicsPath& path) {
    if (impl_->graphics == nullptr || path.Native().path == nullptr) {
        return;
    }
    gdiplus::GpPen* gdiPen = nullptr;
    if (gdiplus::GdipCreatePen1(ToArgb(pen.color), pen.width, gdiplus::kUnitPixel, &gdiPen) !=
        gdiplus::kOk) {
        return;
    }
    gdiplus::GdipDrawPath(impl_->graphics, gdiPen, path.Native().path);
    gdiplus::GdipDeletePen(gdiPen);
}

}  // namespace zarni::platform
