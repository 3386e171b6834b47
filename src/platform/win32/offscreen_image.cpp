#include "platform/offscreen_image.h"

#include <algorithm>

#include "platform/child_window.h"
#include "platform/win32/win32_backend.h"

namespace zarni::platform {
namespace {

// Bits per pixel of the image: blue, green, red and alpha bytes.
constexpr WORD kBitsPerPixel = 32;

// A memory DC compatible with dc (the screen when null) holding a top-down 32-bit DIB section.
void MakeImage(OffscreenImage::Impl& impl, HDC dc) {
    impl.dc = CreateCompatibleDC(dc);
    if (impl.dc == nullptr || impl.width == 0 || impl.height == 0) {
        return;
    }
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = impl.width;
    info.bmiHeader.biHeight = -impl.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = kBitsPerPixel;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    impl.bitmap = CreateDIBSection(impl.dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (impl.bitmap == nullptr) {
        return;
    }
    impl.bits = static_cast<std::uint32_t*>(bits);
    impl.previous = SelectObject(impl.dc, impl.bitmap);
}

}  // namespace

OffscreenImage::OffscreenImage(const ChildWindow& compatibleWith, std::int32_t width,
                               std::int32_t height)
    : impl_(std::make_unique<Impl>()) {
    impl_->width = std::max(width, 0);
    impl_->height = std::max(height, 0);
    const HWND window = static_cast<HWND>(compatibleWith.Native().handle);
    const HDC windowDc = GetDC(window);
    MakeImage(*impl_, windowDc);
    if (windowDc != nullptr) {
        ReleaseDC(window, windowDc);
    }
}

OffscreenImage::OffscreenImage(std::int32_t width, std::int32_t height)
    : impl_(std::make_unique<Impl>()) {
    impl_->width = std::max(width, 0);
    impl_->height = std::max(height, 0);
    MakeImage(*impl_, nullptr);
}

OffscreenImage::~OffscreenImage() {
    if (impl_->dc != nullptr) {
        if (impl_->previous != nullptr) {
            SelectObject(impl_->dc, impl_->previous);
        }
        DeleteDC(impl_->dc);
    }
    if (impl_->bitmap != nullptr) {
        DeleteObject(impl_->bitmap);
    }
}

std::int32_t OffscreenImage::Width() const {
    return impl_->width;
}

std::int32_t OffscreenImage::Height() const {
    return impl_->height;
}

void OffscreenImage::FillRect(const Rect& rect, const SolidBrush& brush) {
    if (impl_->bits == nullptr) {
        return;
    }
    const Color c = brush.GetColor();
    const HBRUSH gdiBrush = CreateSolidBrush(RGB(c.red, c.green, c.blue));
    if (gdiBrush == nullptr) {
        return;
    }
    const RECT area{rect.left, rect.top, rect.right, rect.bottom};
    ::FillRect(impl_->dc, &area, gdiBrush);
    DeleteObject(gdiBrush);
    GdiFlush();
    // GDI leaves the alpha byte at 0; the image keeps the brush's alpha like every other backend.
    const std::int32_t left = std::max(rect.left, 0);
    const std::int32_t top = std::max(rect.top, 0);
    const std::int32_t right = std::min(rect.right, impl_->width);
    const std::int32_t bottom = std::min(rect.bottom, impl_->height);
    const std::uint32_t alpha = static_cast<std::uint32_t>(c.alpha) << 24;
    for (std::int32_t y = top; y < bottom; ++y) {
        std::uint32_t* row = impl_->bits + static_cast<std::ptrdiff_t>(y) * impl_->width;
        for (std::int32_t x = left; x < right; ++x) {
            row[x] = (row[x] & 0x00FFFFFFu) | alpha;
        }
    }
}

std::uint32_t OffscreenImage::PixelAt(std::int32_t x, std::int32_t y) const {
    if (impl_->bits == nullptr || x < 0 || y < 0 || x >= impl_->width || y >= impl_->height) {
        return 0;
    }
    GdiFlush();
    return impl_->bits[static_cast<std::ptrdiff_t>(y) * impl_->width + x];
}

}  // namespace zarni::platform
