#include "platform/child_window.h"

#include <algorithm>

#include "platform/headless/cairo_backend.h"
#include "platform/headless/window_system.h"
#include "platform/offscreen_image.h"

namespace zarni::platform {

namespace {

// Width in pixels of the thin border on each side of the client area.
constexpr std::int32_t kThinBorder = 1;

// Painting into the window's screen copy.
class ScreenPaint final : public PaintSession {
  public:
    explicit ScreenPaint(cairo_surface_t* screen) : screen_(screen) {}

    void CopyImage(const OffscreenImage& image, std::int32_t width, std::int32_t height) override {
        cairo_t* cr = cairo_create(screen_);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_surface(cr, image.Native().surface, 0.0, 0.0);
        cairo_rectangle(cr, 0.0, 0.0, width, height);
        cairo_fill(cr);
        cairo_destroy(cr);
    }

  private:
    cairo_surface_t* screen_;
};

}  // namespace

ChildWindow::ChildWindow(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

std::unique_ptr<ChildWindow> ChildWindow::Create(const ChildWindowStyle& style,
                                                 WindowHandler& handler) {
    std::unique_ptr<ChildWindow> window(new ChildWindow(std::make_unique<Impl>()));
    // From here the object owns what is made, so running out of memory part-way loses nothing.
    Impl* const impl = window->impl_.get();
    impl->style = style;
    const std::int32_t border = style.thinBorder ? 2 * kThinBorder : 0;
    impl->client = Rect{0, 0, std::max(style.placement.Width() - border, 0),
                        std::max(style.placement.Height() - border, 0)};
    // Under a window of the window system the client area's pixels are the window system's, so
    // that whoever holds the parent's handle sees what the window shows.
    if (headless::Window* parent = headless::FromHandle(style.parent.handle); parent != nullptr) {
        headless::WindowSetup setup;
        setup.parent = parent;
        setup.id = style.controlId;
        setup.text = style.text;
        setup.rect = style.placement;
        setup.visible = style.visible;
        impl->window = headless::CreateWindow(setup);
    }
    const std::int32_t width = impl->client.right;
    const std::int32_t height = impl->client.bottom;
    std::uint32_t* pixels = headless::Pixels(impl->window, width, height);
    if (pixels != nullptr) {
        impl->screen = cairo_image_surface_create_for_data(
            reinterpret_cast<unsigned char*>(pixels), CAIRO_FORMAT_ARGB32, width, height,
            width * static_cast<std::int32_t>(sizeof(std::uint32_t)));
    } else {
        impl->screen = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    }
    if (handler.OnCreate(*window) == -1) {
        return nullptr;
    }
    window->impl_->handler = &handler;
    return window;
}

ChildWindow::~ChildWindow() {
    impl_->handler = nullptr;
    cairo_surface_destroy(impl_->screen);
    headless::DestroyWindow(impl_->window);
}

Rect ChildWindow::ClientRect() const {
    return impl_->client;
}

std::string ChildWindow::Text() const {
    return impl_->style.text;
}

std::int32_t ChildWindow::ControlId() const {
    return impl_->style.controlId;
}

NativeWindow ChildWindow::Native() const {
    return NativeWindow{impl_.get()};
}

void ChildWindow::RedrawNow() {
    if (impl_->handler == nullptr || !impl_->style.visible) {
        return;
    }
    ScreenPaint paint(impl_->screen);
    impl_->handler->OnPaint(paint);
    cairo_surface_flush(impl_->screen);
}

std::unique_ptr<OffscreenImage> ChildWindow::CaptureClient() const {
    auto image = std::make_unique<OffscreenImage>(*this, impl_->client.right, impl_->client.bottom);
    cairo_t* cr = cairo_create(image->Native().surface);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, impl_->screen, 0.0, 0.0);
    cairo_paint(cr);
    cairo_destroy(cr);
    return image;
}

}  // namespace zarni::platform
