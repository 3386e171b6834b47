// Prints, for every column of the plot area, the first and last row the response curve covers in
// the plot of the default design, so that two builds' plots can be compared column by column.
#include <cstdint>
#include <cstdio>

#include "design_examples.h"
#include "display/graph.h"
#include "platform/offscreen_image.h"

namespace {

constexpr zarni::platform::Rect kPlacement{490, 20, 798, 220};
constexpr double kSampleRate = 44100.0;
// Plot area columns and rows below the top frame line.
constexpr std::int32_t kFirstColumn = 30;
constexpr std::int32_t kFirstRow = 21;
// The curve is white; grid (145), background (130) and frame (55) stay below this level, and an
// anti-aliased curve pixel counts once it is more than half covered.
constexpr std::uint32_t kCurveLevel = 193;

bool IsCurve(std::uint32_t argb) {
    const std::uint32_t red = (argb >> 16) & 0xFF;
    const std::uint32_t green = (argb >> 8) & 0xFF;
    const std::uint32_t blue = argb & 0xFF;
    return red >= kCurveLevel && green >= kCurveLevel && blue >= kCurveLevel;
}

}  // namespace

int main() {
    using namespace zarni;
    const design::testing::DesignOutcome outcome =
        design::testing::RunExample(design::testing::DefaultSettings(kSampleRate));
    if (!outcome.failure.empty() || outcome.taps.empty()) {
        std::fprintf(stderr, "the default design failed: %s\n", outcome.failure.c_str());
        return 1;
    }
    display::Graph graph(platform::NativeWindow{}, kPlacement, kSampleRate);
    graph.PlotResponse(outcome.taps.data(), static_cast<std::int32_t>(outcome.taps.size()));
    const platform::OffscreenImage* image = graph.Image();
    if (image == nullptr) {
        return 1;
    }
    const std::int32_t lastColumn = kFirstColumn + graph.PlotWidth();
    for (std::int32_t x = kFirstColumn; x < lastColumn; ++x) {
        std::int32_t top = -1;
        std::int32_t bottom = -1;
        for (std::int32_t y = kFirstRow; y < image->Height(); ++y) {
            if (IsCurve(image->PixelAt(x, y))) {
                top = top < 0 ? y : top;
                bottom = y;
            }
        }
        std::printf("%d %d %d\n", x, top, bottom);
    }
    return 0;
}
