#include "display/graph.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "display/plot_layout.h"
#include "platform/child_window.h"
#include "platform/offscreen_image.h"
#include "windowed_sinc.h"

namespace zarni::display {
namespace {

// The dialog's placement of the plot window.
constexpr platform::Rect kPlacement{490, 20, 798, 220};

constexpr std::uint32_t kBackground = 0xFF828282;
constexpr std::uint32_t kGrid = 0xFF919191;
constexpr std::uint32_t kFrame = 0xFF373737;

std::uint32_t Red(std::uint32_t argb) {
    return (argb >> 16) & 0xFF;
}

bool SameImage(const platform::OffscreenImage& a, const platform::OffscreenImage& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height()) {
        return false;
    }
    for (std::int32_t y = 0; y < a.Height(); ++y) {
        for (std::int32_t x = 0; x < a.Width(); ++x) {
            if (a.PixelAt(x, y) != b.PixelAt(x, y)) {
                return false;
            }
        }
    }
    return true;
}

std::vector<std::uint32_t> Pixels(const platform::OffscreenImage& image) {
    std::vector<std::uint32_t> pixels;
    for (std::int32_t y = 0; y < image.Height(); ++y) {
        for (std::int32_t x = 0; x < image.Width(); ++x) {
            pixels.push_back(image.PixelAt(x, y));
        }
    }
    return pixels;
}

class GraphTest : public ::testing::Test {
  protected:
    Graph graph{platform::NativeWindow{}, kPlacement, 44100.0};
    std::vector<double> lowPass = testing::WindowedSincLowPass(75, 0.15);
};

TEST_F(GraphTest, NewWindowIsAPlainGreyChild) {
    ASSERT_NE(graph.Window(), nullptr);
    ASSERT_NE(graph.Image(), nullptr);
    EXPECT_EQ(graph.Window()->Text(), "GRF");
    EXPECT_EQ(graph.Window()->ControlId(), 123456);
    EXPECT_EQ(graph.ClientRect().Width(), 306);
    EXPECT_EQ(graph.ClientRect().Height(), 198);
    EXPECT_EQ(graph.PlotWidth(), 256);
    EXPECT_EQ(graph.PlotHeight(), 178);
    EXPECT_EQ(graph.Placement().left, 490);
    EXPECT_EQ(graph.Nyquist(), 22050.0);
    EXPECT_TRUE(graph.State().points.empty());
    EXPECT_EQ(graph.State().levelScale, 0.0);
    const std::vector<std::uint32_t> pixels = Pixels(*graph.Image());
    EXPECT_EQ(pixels.size(), 306u * 198u);
    EXPECT_TRUE(std::all_of(pixels.begin(), pixels.end(),
                            [](std::uint32_t p) { return p == kBackground; }));
}

TEST_F(GraphTest, SampleRateKeepsHalfAsGivenAtConstructionAndTruncatesWhenSet) {
    Graph odd(platform::NativeWindow{}, kPlacement, 11025.0);
    EXPECT_EQ(odd.Nyquist(), 5512.5);
    odd.SetSampleRate(11025);
    EXPECT_EQ(odd.Nyquist(), 5512.0);
}

TEST_F(GraphTest, RenderedPlotHasItsColoursInPlace) {
    graph.PlotResponse(lowPass.data(), 75);
    const platform::OffscreenImage& image = *graph.Image();
    const PlotState& state = graph.State();
    ASSERT_EQ(state.pointCount, 256);

    EXPECT_EQ(image.PixelAt(300, 150), kBackground) << "right margin";
    EXPECT_EQ(image.PixelAt(29, 100), kFrame) << "left frame line";
    EXPECT_EQ(image.PixelAt(28, 100), kBackground) << "left of the frame line";
    EXPECT_EQ(image.PixelAt(286, 150), kFrame) << "right frame line";
    EXPECT_EQ(image.PixelAt(303, 20), kFrame) << "top frame line runs to the image edge";
    // The level grid lines end on the right frame line, which is stroked after them.
    for (const LevelLabel& label : LevelLabels(state)) {
        const auto row = static_cast<std::int32_t>(std::lround(20.0f - label.height));
        if (row > 20 && row < 198) {
            EXPECT_EQ(image.PixelAt(286, row), kFrame) << "frame over the grid at row " << row;
            EXPECT_NE(image.PixelAt(285, row), kBackground) << "level grid line at row " << row;
        }
    }

    // A grid pixel on column 53 away from the curve and the level lines.
    const std::int32_t curveRow = 20 - state.points[23].y;
    const std::int32_t row = curveRow > 110 ? 60 : 160;
    EXPECT_EQ(image.PixelAt(53, row), kGrid) << "grid line at row " << row;
    EXPECT_EQ(image.PixelAt(54, row), kBackground);

    // The curve's highest row is white where the curve runs level along it.
    const auto highest = std::max_element(state.points.begin(), state.points.end(),
                                          [](auto a, auto b) { return a.y < b.y; });
    EXPECT_EQ(highest->y, static_cast<std::int32_t>(0.05 * state.levelScale * state.maxLevel));
    std::int32_t levelRun = -1;
    for (std::int32_t i = 1; i + 1 < state.pointCount; ++i) {
        const auto at = [&](std::int32_t j) { return state.points[static_cast<std::size_t>(j)].y; };
        if (at(i - 1) == highest->y && at(i) == highest->y && at(i + 1) == highest->y) {
            levelRun = i;
            break;
        }
    }
    ASSERT_GE(levelRun, 0);
    EXPECT_EQ(image.PixelAt(30 + levelRun, 20 - highest->y), 0xFFFFFFFFu);
    EXPECT_EQ(image.PixelAt(30 + levelRun, 20 - highest->y + 2), kBackground);

    // Labels are light outlines: some pixel of "2.0" above column 53 is bright.
    std::uint32_t brightest = 0;
    for (std::int32_t y = 7; y < 16; ++y) {
        for (std::int32_t x = 47; x < 60; ++x) {
            brightest = std::max(brightest, Red(image.PixelAt(x, y)));
        }
    }
    EXPECT_GE(brightest, 200u);
}

TEST_F(GraphTest, PaintCopiesTheImage) {
    graph.PlotResponse(lowPass.data(), 75);
    const auto shown = graph.Window()->CaptureClient();
    EXPECT_TRUE(SameImage(*shown, *graph.Image()));
}

TEST_F(GraphTest, SampleRateRepaintsTheWindowAtOnce) {
    graph.SetSampleRate(48000);
    const auto shown = graph.Window()->CaptureClient();
    EXPECT_TRUE(SameImage(*shown, *graph.Image()));
}

TEST_F(GraphTest, SampleRateChangesLabelsOnlyAtTheNextPlot) {
    graph.PlotResponse(lowPass.data(), 75);
    const std::vector<std::uint32_t> before = Pixels(*graph.Image());
    graph.SetSampleRate(48000);
    EXPECT_EQ(graph.Nyquist(), 24000.0);
    EXPECT_EQ(Pixels(*graph.Image()), before);
    graph.PlotResponse(lowPass.data(), 75);
    EXPECT_NE(Pixels(*graph.Image()), before);
}

TEST_F(GraphTest, RefusedInputLeavesThePreviousPlot) {
    graph.PlotResponse(lowPass.data(), 75);
    const std::vector<std::uint32_t> before = Pixels(*graph.Image());
    const double maxLevel = graph.State().maxLevel;
    std::vector<double> withNan = lowPass;
    withNan[3] = std::nan("");
    graph.PlotResponse(nullptr, 75);
    graph.PlotResponse(lowPass.data(), -1);
    graph.PlotResponse(lowPass.data(), (1 << 26) + 1);
    graph.PlotResponse(withNan.data(), 75);
    EXPECT_EQ(graph.State().maxLevel, maxLevel);
    EXPECT_EQ(Pixels(*graph.Image()), before);
}

TEST_F(GraphTest, FlatSpectrumDrawsALineAlongTheTopEdge) {
    const double one = 1.0;
    graph.PlotResponse(&one, 1);
    const PlotState& state = graph.State();
    EXPECT_EQ(state.levelScale, 0.0);
    EXPECT_EQ(state.pointCount, 256);
    EXPECT_EQ(graph.Image()->PixelAt(150, 20), 0xFFFFFFFFu);
    EXPECT_EQ(graph.Image()->PixelAt(150, 100), kBackground);

    graph.PlotResponse(nullptr, 0);
    EXPECT_NEAR(graph.State().maxLevel, -360.0, 1e-9);
    EXPECT_EQ(graph.Image()->PixelAt(150, 20), 0xFFFFFFFFu);
}

std::uint32_t BigEndianAt(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return (std::uint32_t{bytes[at]} << 24) | (std::uint32_t{bytes[at + 1]} << 16) |
           (std::uint32_t{bytes[at + 2]} << 8) | bytes[at + 3];
}

// The file holds the image's pixels as RGB rows: the header gives its size, the stored deflate
// blocks unpacked give every pixel of the image, and the file ends in the fixed IEND chunk.
TEST_F(GraphTest, SavesItsImageAsPng) {
    graph.PlotResponse(lowPass.data(), 75);
    const std::string path = ::testing::TempDir() + "graph_test_plot.png";
    ASSERT_TRUE(graph.SaveImage(path));
    EXPECT_FALSE(graph.SaveImage("/nonexistent-directory/plot.png"));

    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> file((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
    const platform::OffscreenImage& image = *graph.Image();
    const std::vector<std::uint8_t> signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    ASSERT_GT(file.size(), 33u + 12u);
    EXPECT_TRUE(std::equal(signature.begin(), signature.end(), file.begin()));
    EXPECT_EQ(BigEndianAt(file, 16), static_cast<std::uint32_t>(image.Width()));
    EXPECT_EQ(BigEndianAt(file, 20), static_cast<std::uint32_t>(image.Height()));
    EXPECT_EQ(file[24], 8);  // bits per channel
    EXPECT_EQ(file[25], 2);  // RGB
    const std::vector<std::uint8_t> end = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};
    EXPECT_TRUE(std::equal(end.begin(), end.end(), file.end() - 12));

    std::vector<std::uint8_t> raw;
    std::size_t at = 33 + 8 + 2;  // IDAT's length and type, the zlib header
    for (bool last = false; !last;) {
        last = (file[at] & 1) != 0;
        const std::size_t n = file[at + 1] | (std::size_t{file[at + 2]} << 8);
        raw.insert(raw.end(), file.begin() + static_cast<std::ptrdiff_t>(at + 5),
                   file.begin() + static_cast<std::ptrdiff_t>(at + 5 + n));
        at += 5 + n;
    }
    const auto width = static_cast<std::size_t>(image.Width());
    ASSERT_EQ(raw.size(), static_cast<std::size_t>(image.Height()) * (1 + 3 * width));
    for (std::int32_t y = 0; y < image.Height(); ++y) {
        const std::uint8_t* row = raw.data() + static_cast<std::size_t>(y) * (1 + 3 * width);
        ASSERT_EQ(row[0], 0) << y;
        for (std::int32_t x = 0; x < image.Width(); ++x) {
            const std::uint8_t* rgb = row + 1 + 3 * x;
            const std::uint32_t pixel = image.PixelAt(x, y);
            ASSERT_EQ(pixel >> 24, 0xFFu) << x << "," << y;
            ASSERT_EQ((std::uint32_t{rgb[0]} << 16) | (std::uint32_t{rgb[1]} << 8) | rgb[2],
                      pixel & 0xFFFFFF)
                << x << "," << y;
        }
    }
}

}  // namespace
}  // namespace zarni::display
