#include "platform/offscreen_image.h"

#include <algorithm>
#include <cstring>

#include "platform/headless/cairo_backend.h"

namespace zarni::platform {

OffscreenImage::OffscreenImage(const ChildWindow& /*compatibleWith*/, std::int32_t width,
                               std::int32_t height)
    : OffscreenImage(width, height) {}

OffscreenImage::OffscreenImage(std::int32_t width, std::int32_t height)
    : impl_(std::make_unique<Impl>()) {
    impl_->width = std::max(width, 0);
    impl_->height = std::max(height, 0);
    impl_->surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, impl_->width, impl_->height);
}

OffscreenImage::~OffscreenImage() {
    cairo_surface_destroy(impl_->surface);
}

std::int32_t OffscreenImage::Width() const {
    return impl_->width;
}

std::int32_t OffscreenImage::Height() const {
    return impl_->height;
}

void OffscreenImage::FillRect(const Rect& rect, const SolidBrush& brush) {
    cairo_t* cr = cairo_create(impl_->surface);
    const Color c = brush.GetColor();
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_source_rgba(cr, c.red / 255.0, c.green / 255.0, c.blue / 255.0, c.alpha / 255.0);
    cairo_rectangle(cr, rect.left, rect.top, rect.Width(), rect.Height());
    cairo_fill(cr);
    cairo_destroy(cr);
}

std::uint32_t OffscreenImage::PixelAt(std::int32_t x, std::int32_t y) const {
    if (x < 0 || y < 0 || x >= impl_->width || y >= impl_->height) {
        return 0;
    }
    cairo_surface_flush(impl_->surface);
    const unsigned char* data = cairo_image_surface_get_data(impl_->surface);
    if (data == nullptr) {
        return 0;
    }
    const int stride = cairo_image_surface_get_stride(impl_->surface);
    std::uint32_t pixel = 0;
    std::memcpy(&pixel, data + static_cast<std::ptrdiff_t>(y) * stride + x * 4, sizeof pixel);
    return pixel;
}

}  // namespace zarni::platform
