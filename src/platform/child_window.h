#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/drawing_types.h"

namespace zarni::platform {

class ChildWindow;
class OffscreenImage;

// A window of the platform's window system, identified by its native handle; null for none.
struct NativeWindow {
    void* handle = nullptr;
};

// What a paint handler may do while the window system lets it paint.
class PaintSession {
  public:
    virtual ~PaintSession() = default;
    // Copies image from its origin, width × height pixels, to the client area at (0, 0).
    virtual void CopyImage(const OffscreenImage& image, std::int32_t width,
                           std::int32_t height) = 0;
};

// The two messages a child window's owner object handles.
class WindowHandler {
  public:
    virtual ~WindowHandler() = default;
    // Called while the window is being created, after the default creation succeeded;
    // returning -1 makes the creation fail, 0 lets it go on.
    virtual int OnCreate(ChildWindow& window) = 0;
    virtual void OnPaint(PaintSession& paint) = 0;
};

// How a child window is created.
struct ChildWindowStyle {
    NativeWindow parent;
    Rect placement;  // in the parent's client coordinates, pixels
    std::string text;
    std::int32_t controlId = 0;
    bool visible = true;
    bool thinBorder = true;  // one-pixel border around the client area
};

// A child window whose messages go to a WindowHandler. Destroying it destroys the window.
class ChildWindow {
  public:
    // Creates the window; the handler's OnCreate runs before this returns. Null when the
    // creation failed.
    static std::unique_ptr<ChildWindow> Create(const ChildWindowStyle& style,
                                               WindowHandler& handler);
    ~ChildWindow();
    ChildWindow(const ChildWindow&) = delete;
    ChildWindow& operator=(const ChildWindow&) = delete;

    // The client rectangle, left and top 0.
    Rect ClientRect() const;
    std::string Text() const;
    std::int32_t ControlId() const;
    NativeWindow Native() const;

    // Invalidates the whole window, erases its background and paints it at once.
    void RedrawNow();

    // Copies what the window's client area shows now into a new image.
    std::unique_ptr<OffscreenImage> CaptureClient() const;

    struct Impl;

  private:
    explicit ChildWindow(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace zarni::platform
