#include "display/graph.h"

#include <vector>

#include "design/sample_rate_units.h"
#include "display/plot_layout.h"
#include "display/response.h"
#include "platform/graphics.h"
#include "platform/graphics_path.h"
#include "platform/graphics_session.h"
#include "platform/offscreen_image.h"

namespace zarni::display {

namespace {

constexpr platform::Color kBackgroundColor = platform::OpaqueColor(130, 130, 130);
constexpr platform::Color kGridColor = platform::OpaqueColor(145, 145, 145);
constexpr platform::Color kLabelColor = platform::OpaqueColor(240, 240, 240);
constexpr platform::Color kFrameColor = platform::OpaqueColor(55, 55, 55);
constexpr platform::Color kCurveColor = platform::OpaqueColor(255, 255, 255);
constexpr float kPenWidth = 1.0f;  // pixels

constexpr const char* kFontFamily = "Arial";
constexpr float kFontEmSize = 8.0f;  // pixels

// Tops of the label rows and the column of the level labels, client pixels.
constexpr float kFrequencyLabelTop = 7.0f;
constexpr float kLevelUnitTop = 5.0f;
constexpr float kLevelLabelColumn = 12.0f;
// The "kHz" text stands this far left of the client's right edge.
constexpr float kFrequencyUnitInset = 10.0f;
// The frame's left line runs one column left of the plot area.
constexpr float kFrameLeftColumn = kPlotLeft - 1;

constexpr const char* kFrequencyUnit = "kHz";
constexpr const char* kLevelUnit = "dB";

// A cardinal spline with no tension joins its points by straight segments.
constexpr float kStraightSegments = 0.0f;

}  // namespace

Graph::Graph(platform::NativeWindow owner, const platform::Rect& placement, double sampleRate)
    : owner_(owner), placement_(placement), nyquist_(design::HalfRateHertz(sampleRate)) {
    platform::ChildWindowStyle style;
    style.parent = owner_;
    style.placement = placement_;
    style.text = kWindowText;
    style.controlId = kControlId;
    style.visible = true;
    style.thinBorder = true;
    window_ = platform::ChildWindow::Create(style, *this);
    if (window_ != nullptr) {
        clientRect_ = window_->ClientRect();
    }
    plotWidth_ = clientRect_.Width() - kPlotWidthMargin;
    plotHeight_ = clientRect_.Height() - kPlotHeightMargin;
    graphicsSession_ = std::make_unique<platform::GraphicsSession>();
}

// The image goes first, then the brush, the curve and the drawing library; the window itself
// last, as a child of its owner.
Graph::~Graph() {
    memoryImage_.reset();
    backgroundBrush_.reset();
    state_.points = {};
    graphicsSession_.reset();
}

int Graph::OnCreate(platform::ChildWindow& window) {
    clientRect_ = window.ClientRect();
    plotWidth_ = clientRect_.Width() - kPlotWidthMargin;
    plotHeight_ = clientRect_.Height() - kPlotHeightMargin;
    memoryImage_ = std::make_unique<platform::OffscreenImage>(window, clientRect_.Width(),
                                                              clientRect_.Height());
    backgroundBrush_ = std::make_unique<platform::SolidBrush>(kBackgroundColor);
    memoryImage_->FillRect(clientRect_, *backgroundBrush_);
    state_.points = {};
    return 0;
}

void Graph::OnPaint(platform::PaintSession& paint) {
    if (memoryImage_ != nullptr) {
        paint.CopyImage(*memoryImage_, clientRect_.Width(), clientRect_.Height());
    }
}

void Graph::PlotResponse(const double* coefficients, std::int32_t count) {
    std::vector<double> levels = ComputeSpectrumLevels(coefficients, count, plotWidth_);
    if (levels.empty()) {
        return;
    }
    SetSpectrum(static_cast<std::int32_t>(levels.size()), levels.data());
}

void Graph::SetSpectrum(std::int32_t count, double* levels) {
    if (!ApplySpectrum(state_, count, levels, plotWidth_, plotHeight_)) {
        return;
    }
    Render();
    if (window_ != nullptr) {
        window_->RedrawNow();
    }
}

void Graph::SetSampleRate(std::int32_t rate) {
    nyquist_ = static_cast<double>(design::NyquistHertz(rate));
    if (window_ != nullptr) {
        window_->RedrawNow();
    }
}

bool Graph::SaveImage(const std::string& path) const {
    return memoryImage_ != nullptr && memoryImage_->WritePng(path);
}

void Graph::Render() {
    if (memoryImage_ == nullptr || graphicsSession_ == nullptr || !graphicsSession_->Running()) {
        return;
    }
    memoryImage_->FillRect(clientRect_, *backgroundBrush_);
    platform::Graphics graphics(*memoryImage_);

    const auto clientWidth = static_cast<float>(clientRect_.Width());
    const auto clientHeight = static_cast<float>(clientRect_.Height());
    const auto left = static_cast<float>(kPlotLeft);
    const auto top = static_cast<float>(kPlotTop);
    const auto right = static_cast<float>(kPlotLeft + plotWidth_);

    platform::GraphicsPath frame;
    frame.AddLine({left, top}, {left + clientWidth, top});
    frame.AddLine({kFrameLeftColumn, 0.0f}, {kFrameLeftColumn, top + clientHeight});
    frame.AddLine({right, top}, {right, top + clientHeight});

    const platform::FontFamily family(kFontFamily);
    const platform::StringFormat format{platform::StringAlignment::Center,
                                        platform::StringAlignment::Near};
    platform::GraphicsPath grid;
    platform::GraphicsPath labels;
    auto addLabel = [&](const std::string& text, float column, float labelTop) {
        labels.AddString(text, family, platform::FontStyle::Regular, kFontEmSize,
                         {column, labelTop}, format);
    };

    for (const FrequencyLabel& label : FrequencyLabels(nyquist_, plotWidth_)) {
        const auto column = static_cast<float>(label.column);
        addLabel(label.text, column, kFrequencyLabelTop);
        grid.AddLine({column, top + 1.0f}, {column, top + static_cast<float>(plotHeight_)});
    }
    addLabel(kFrequencyUnit, clientWidth - kFrequencyUnitInset, kFrequencyLabelTop);
    addLabel(kLevelUnit, kLevelLabelColumn, kLevelUnitTop);

    for (const LevelLabel& label : LevelLabels(state_)) {
        const float row = top - label.height;
        addLabel(label.text, kLevelLabelColumn, row);
        grid.AddLine({left, row}, {right, row});
    }

    graphics.Clear(kBackgroundColor);
    graphics.SetAntiAlias(true);
    graphics.DrawPath({kGridColor, kPenWidth}, grid);
    graphics.DrawPath({kLabelColor, kPenWidth}, labels);
    graphics.DrawPath({kFrameColor, kPenWidth}, frame);

    std::vector<platform::PointF> curve(static_cast<std::size_t>(state_.pointCount));
    for (std::size_t i = 0; i < curve.size(); ++i) {
        const CurvePoint& p = state_.points[i];
        curve[i] = {static_cast<float>(kPlotLeft + p.x), static_cast<float>(kPlotTop - p.y)};
    }
    platform::GraphicsPath curvePath;
    curvePath.AddCurve(curve.data(), state_.pointCount, kStraightSegments);
    graphics.DrawPath({kCurveColor, kPenWidth}, curvePath);
}

}  // namespace zarni::display
