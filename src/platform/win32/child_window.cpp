#include "platform/child_window.h"
#include "platform/handler_failures.h"

#include <algorithm>
#include <exception>

#include "platform/offscreen_image.h"
#include "platform/win32/module_instance.h"
#include "platform/win32/win32_backend.h"
#include "platform/win32/window_text.h"

namespace zarni::platform {
namespace {

constexpr const char* kClassName = "ZarniChildWindow";

// Copies an image onto a device context of the window.
class DcPaint final : public PaintSession {
  public:
    explicit DcPaint(HDC dc) : dc_(dc) {}

    void CopyImage(const OffscreenImage& image, std::int32_t width, std::int32_t height) override {
        if (image.Native().dc != nullptr) {
            BitBlt(dc_, 0, 0, width, height, image.Native().dc, 0, 0, SRCCOPY);
        }
    }

  private:
    HDC dc_;
};

ChildWindow::Impl* ImplOf(HWND hwnd) {
    return reinterpret_cast<ChildWindow::Impl*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
}

// Runs a handler; an exception never reaches the window system.
template <typename F>
bool Guarded(F&& f) {
    try {
        f();
        return true;
    } catch (...) {
        NoteHandlerFailure();
        return false;
    }
}

void Paint(ChildWindow::Impl& impl, HDC dc) {
    if (impl.handler == nullptr) {
        return;
    }
    DcPaint paint(dc);
    Guarded([&] { impl.handler->OnPaint(paint); });
}

LRESULT CALLBACK ChildProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    ChildWindow::Impl* impl = ImplOf(hwnd);
    switch (message) {
        case WM_NCCREATE: {
            const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
            impl = static_cast<ChildWindow::Impl*>(create->lpCreateParams);
            impl->hwnd = hwnd;
            SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(impl));
            break;
        }
        case WM_CREATE: {
            if (DefWindowProcA(hwnd, message, wParam, lParam) == -1 || impl == nullptr) {
                return -1;
            }
            int result = -1;
            if (!Guarded([&] { result = impl->handler->OnCreate(*impl->owner); })) {
                return -1;
            }
            return result == -1 ? -1 : 0;
        }
        case WM_ERASEBKGND:
            // Every paint covers the whole client area.
            return 1;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            const HDC dc = BeginPaint(hwnd, &ps);
            if (impl != nullptr && dc != nullptr) {
                Paint(*impl, dc);
            }
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_PRINTCLIENT:
            if (impl != nullptr) {
                Paint(*impl, reinterpret_cast<HDC>(wParam));
            }
            return 0;
        case WM_NCDESTROY:
            if (impl != nullptr) {
                impl->hwnd = nullptr;
                impl->handler = nullptr;
            }
            SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
            break;
        default:
            break;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

bool RegisterChildClass() {
    const HINSTANCE instance = win32::ModuleInstance();
    WNDCLASSA existing;
    if (GetClassInfoA(instance, kClassName, &existing)) {
        return true;
    }
    WNDCLASSA wc{};
    wc.lpfnWndProc = ChildProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    wc.lpszClassName = kClassName;
    return RegisterClassA(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

}  // namespace

ChildWindow::ChildWindow(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

std::unique_ptr<ChildWindow> ChildWindow::Create(const ChildWindowStyle& style,
                                                 WindowHandler& handler) {
    if (!RegisterChildClass()) {
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->style = style;
    impl->handler = &handler;
    Impl* raw = impl.get();
    std::unique_ptr<ChildWindow> window(new ChildWindow(std::move(impl)));
    raw->owner = window.get();

    const HWND parent = static_cast<HWND>(style.parent.handle);
    // Without a parent the window stands alone as a pop-up of the same size.
    DWORD windowStyle = parent != nullptr ? WS_CHILD : WS_POPUP;
    if (style.visible) {
        windowStyle |= WS_VISIBLE;
    }
    if (style.thinBorder) {
        windowStyle |= WS_BORDER;
    }
    const Rect& r = style.placement;
    const HMENU id = parent != nullptr
                         ? reinterpret_cast<HMENU>(static_cast<std::intptr_t>(style.controlId))
                         : nullptr;
    const HWND hwnd =
        CreateWindowExA(0, kClassName, style.text.c_str(), windowStyle, r.left, r.top, r.Width(),
                        r.Height(), parent, id, win32::ModuleInstance(), raw);
    if (hwnd == nullptr) {
        raw->handler = nullptr;
        return nullptr;
    }
    return window;
}

ChildWindow::~ChildWindow() {
    impl_->handler = nullptr;
    if (impl_->hwnd != nullptr) {
        DestroyWindow(impl_->hwnd);
    }
}

Rect ChildWindow::ClientRect() const {
    RECT r{};
    if (impl_->hwnd != nullptr) {
        GetClientRect(impl_->hwnd, &r);
    }
    return Rect{0, 0, r.right, r.bottom};
}

std::string ChildWindow::Text() const {
    if (impl_->hwnd == nullptr) {
        return {};
    }
    return win32::WindowText(impl_->hwnd);
}

std::int32_t ChildWindow::ControlId() const {
    // A pop-up has no control ID of its own in the window system; it keeps the one asked for.
    if (impl_->hwnd == nullptr || GetParent(impl_->hwnd) == nullptr) {
        return impl_->style.controlId;
    }
    return GetDlgCtrlID(impl_->hwnd);
}

NativeWindow ChildWindow::Native() const {
    return NativeWindow{impl_->hwnd};
}

void ChildWindow::RedrawNow() {
    if (impl_->hwnd != nullptr) {
        RedrawWindow(impl_->hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }
}

std::unique_ptr<OffscreenImage> ChildWindow::CaptureClient() const {
    const Rect client = ClientRect();
    auto image = std::make_unique<OffscreenImage>(*this, client.right, client.bottom);
    if (impl_->hwnd != nullptr && image->Native().dc != nullptr) {
        // The window paints what it shows into the image, as it does on screen.
        SendMessageA(impl_->hwnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(image->Native().dc),
                     PRF_CLIENT);
        GdiFlush();
    }
    return image;
}

}  // namespace zarni::platform
