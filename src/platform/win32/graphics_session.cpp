#include "platform/graphics_session.h"

#include "platform/win32/gdiplus_flat.h"

namespace zarni::platform {

struct GraphicsSession::Impl {
    ULONG_PTR token = 0;  // handed back at the end
    bool running = false;
};

GraphicsSession::GraphicsSession() : impl_(std::make_unique<Impl>()) {
    const gdiplus::StartupInput input;
    impl_->running = gdiplus::GdiplusStartup(&impl_->token, &input, nullptr) == gdiplus::kOk;
}

GraphicsSession::~GraphicsSession() {
    if (impl_->running) {
        gdiplus::GdiplusShutdown(impl_->token);
    }
}

bool GraphicsSession::Running() const {
    return impl_->running;
}

}  // namespace zarni::platform
