#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "display/plot_state.h"
#include "platform/child_window.h"
#include "platform/drawing_types.h"

namespace zarni::platform {
class GraphicsSession;
class OffscreenImage;
class SolidBrush;
}  // namespace zarni::platform

namespace zarni::display {

// The plot window: a child window that shows the magnitude response of the last coefficients.
// The picture lives in an off-screen image, redrawn only when a new response arrives; painting
// copies it.
class Graph final : private platform::WindowHandler {
  public:
    static constexpr std::int32_t kControlId = 123456;
    static constexpr const char* kWindowText = "GRF";

    // Creates the window as a visible, thin-bordered child of owner at placement (owner's client
    // pixels), its frequency axis labelled for sampleRate (Hz), up to exactly half of it.
    Graph(platform::NativeWindow owner, const platform::Rect& placement, double sampleRate);
    ~Graph() override;
    Graph(const Graph&) = delete;
    Graph& operator=(const Graph&) = delete;

    // Computes the response of coefficients[0..count−1] and plots it. Counts whose transform would
    // exceed 2^26 points, negative counts and a missing data pointer leave the previous plot.
    void PlotResponse(const double* coefficients, std::int32_t count);

    // Plots the levels[0..count−1] (dB, scaled and clamped in place), renders the image and
    // repaints the window at once. Nothing to plot leaves the previous plot.
    void SetSpectrum(std::int32_t count, double* levels);

    // Relabels the frequency axis for rate (Hz), its Nyquist frequency in whole hertz as the
    // dialog shows it, from the next plot on, and repaints.
    void SetSampleRate(std::int32_t rate);

    // Writes the off-screen image as a PNG file; false when there is no image or writing failed.
    bool SaveImage(const std::string& path) const;

    const PlotState& State() const { return state_; }
    double Nyquist() const { return nyquist_; }
    std::int32_t PlotWidth() const { return plotWidth_; }
    std::int32_t PlotHeight() const { return plotHeight_; }
    const platform::Rect& ClientRect() const { return clientRect_; }
    const platform::Rect& Placement() const { return placement_; }
    // Null when the window could not be created.
    const platform::ChildWindow* Window() const { return window_.get(); }
    // Null when the window could not be created.
    const platform::OffscreenImage* Image() const { return memoryImage_.get(); }

  private:
    int OnCreate(platform::ChildWindow& window) override;
    void OnPaint(platform::PaintSession& paint) override;

    // Draws the whole picture into the off-screen image from the plot state and nyquist_.
    void Render();

    std::unique_ptr<platform::GraphicsSession> graphicsSession_;  // running from construction on
    platform::NativeWindow owner_;                                // not owned
    std::unique_ptr<platform::OffscreenImage> memoryImage_;       // client size
    std::unique_ptr<platform::SolidBrush> backgroundBrush_;
    PlotState state_;
    std::int32_t plotWidth_ = 0;   // pixels: client width − 50
    std::int32_t plotHeight_ = 0;  // pixels: client height − 20
    platform::Rect clientRect_;    // left and top 0
    platform::Rect placement_;     // owner's client pixels
    double nyquist_ = 0.0;         // Hz, the axis's end: half the sample rate
    std::unique_ptr<platform::ChildWindow> window_;
};

}  // namespace zarni::display
