// The response image, read back: the curve and the mask lie where the layout and the design put
// them, in the main plot and in the pass band's zoomed panel.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "analysis/frequency_response.h"
#include "analysis/ripple_report.h"
#include "design_examples.h"
#include "response_image.h"

namespace zarni::host {
namespace {

constexpr double kRate = 48000;
constexpr int kColourTolerance = 40;  // per channel, of 255: anti-aliased edges blend

struct Image {
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface{
        nullptr, &cairo_surface_destroy};

    bool Is(int x, int y, const Rgb& colour) const {
        cairo_surface_t* s = surface.get();
        if (x < 0 || y < 0 || x >= cairo_image_surface_get_width(s) ||
            y >= cairo_image_surface_get_height(s)) {
            return false;
        }
        const unsigned char* row =
            cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
        std::uint32_t pixel = 0;
        std::memcpy(&pixel, row + 4 * x, sizeof(pixel));
        const int r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
        return std::abs(r - static_cast<int>(colour.r * 255)) <= kColourTolerance &&
               std::abs(g - static_cast<int>(colour.g * 255)) <= kColourTolerance &&
               std::abs(b - static_cast<int>(colour.b * 255)) <= kColourTolerance;
    }
    // The colour within reach of (x, y): curves are a pixel or two wide.
    bool Near(double x, double y, const Rgb& colour, int reach) const {
        for (int dy = -reach; dy <= reach; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                if (Is(static_cast<int>(std::lround(x)) + dx, static_cast<int>(std::lround(y)) + dy,
                       colour)) {
                    return true;
                }
            }
        }
        return false;
    }
};

class ResponseImageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        settings_ = design::testing::Example("low-pass 48000 Hz 101 taps");
        const auto outcome = design::testing::RunExample(settings_);
        ASSERT_EQ(outcome.failure, "");
        taps_ = outcome.taps;
        const auto report = analysis::MeasureRipple(taps_, settings_);
        ASSERT_TRUE(report.has_value());
        report_ = *report;
        input_.taps = taps_;
        input_.sampleRate = kRate;
        for (int b = 0; b < settings_.bandCount; ++b) {
            input_.bands.push_back({settings_.edges[2 * b] * kRate,
                                    settings_.edges[2 * b + 1] * kRate, settings_.desired[b]});
        }
        input_.report = &report_;
        input_.title = "low-pass, 101 taps";
        path_ = (std::filesystem::temp_directory_path() /
                 ("zarni_response_" +
                  std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + ".png"))
                    .string();
    }
    void TearDown() override { std::filesystem::remove(path_); }

    design::DesignSettings settings_;
    std::vector<double> taps_;
    analysis::RippleReport report_;
    ResponseImageInput input_;
    std::string path_;
};

TEST_F(ResponseImageTest, CurveAndMaskLieWhereTheDesignPutsThem) {
    std::string error;
    ASSERT_TRUE(WriteResponseImage(input_, path_, error)) << error;
    Image image;
    image.surface.reset(cairo_image_surface_create_from_png(path_.c_str()));
    ASSERT_EQ(cairo_surface_status(image.surface.get()), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(image.surface.get()), kResponseImageWidth);
    EXPECT_EQ(cairo_image_surface_get_height(image.surface.get()), kResponseImageHeight);

    const ResponseImageLayout layout = LayOutResponseImage(input_);
    ASSERT_EQ(layout.masks.size(), 2u);
    ASSERT_EQ(layout.insets.size(), 1u);
    EXPECT_EQ(layout.insetBands[0], 0);
    const BandMask& stop = layout.masks[1];
    EXPECT_EQ(stop.upperDb, report_.bands[1].largestGainDb);

    const analysis::FrequencyResponse response(taps_);
    const PlotFrame& main = layout.main;
    // The curve, across both bands of the main plot.
    for (const double hz : {500.0, 1700.0, 3000.0, 7000.0, 9100.0, 15000.0, 21000.0}) {
        const double db = response.At(hz / kRate).gainDb;
        if (db < main.yMin) {
            continue;
        }
        EXPECT_TRUE(image.Near(main.X(hz), main.Y(db), kCurveColour, 2)) << hz << " Hz";
    }
    // The stop band's mask above the largest gain reached, and clear just below it except
    // where the curve runs.
    const double stopMiddle = (stop.lowerHz + stop.upperHz) / 2;
    EXPECT_TRUE(image.Is(static_cast<int>(main.X(stopMiddle)) + 3,
                         static_cast<int>(main.Y(stop.upperDb + 5)) + 2, kMaskColour));
    EXPECT_FALSE(image.Is(static_cast<int>(main.X(stopMiddle)) + 3,
                          static_cast<int>(main.Y(stop.upperDb - 5)) + 2, kMaskColour));
    // The pass band's mask above its upper limit, and nothing of it in the transition band.
    const BandMask& pass = layout.masks[0];
    EXPECT_TRUE(image.Is(static_cast<int>(main.X(1000)) + 3,
                         static_cast<int>(main.Y(pass.upperDb + 3)) + 2, kMaskColour));
    EXPECT_FALSE(image.Is(static_cast<int>(main.X(4600)) + 3,
                          static_cast<int>(main.Y(pass.upperDb + 3)) + 2, kMaskColour));
    // Below the pass band's tolerance the main plot stays clear: only the zoom shades it.
    EXPECT_TRUE(image.Is(static_cast<int>(main.X(1000)) + 3,
                         static_cast<int>(main.Y(pass.lowerDb - 20)) + 2, {1, 1, 1}));

    // The lower panels: the group delay of a linear-phase filter, (N - 1) / 2, and the taps.
    const double middle = (static_cast<double>(taps_.size()) - 1) / 2;
    EXPECT_TRUE(image.Near(layout.delay.X(1000), layout.delay.Y(middle), kCurveColour, 2));
    const std::size_t peak = static_cast<std::size_t>(middle);
    EXPECT_TRUE(image.Near(layout.impulse.X(static_cast<double>(peak)),
                           layout.impulse.Y(taps_[peak] / 2), kCurveColour, 1));
    EXPECT_GT(layout.delay.top, layout.insets[0].top + layout.insets[0].height);

    // The inset shows the pass band's ripple between its limits.
    const PlotFrame& inset = layout.insets[0];
    EXPECT_LT(inset.yMin, pass.lowerDb);
    EXPECT_GT(inset.yMax, pass.upperDb);
    for (const double hz : {100.0, 1234.0, 2500.0, 3200.0}) {
        const double db = response.At(hz / kRate).gainDb;
        EXPECT_TRUE(image.Near(inset.X(hz), inset.Y(db), kCurveColour, 2)) << hz << " Hz inset";
    }
    const double above = pass.upperDb + (inset.yMax - pass.upperDb) / 2;
    EXPECT_TRUE(image.Is(static_cast<int>(inset.X(1600)) + 3, static_cast<int>(inset.Y(above)),
                         kMaskColour));
    EXPECT_TRUE(image.Near(inset.X(1600) + 5, inset.Y(pass.targetDb), kTargetColour, 1) ||
                image.Near(inset.X(1600) + 9, inset.Y(pass.targetDb), kTargetColour, 1));
}

TEST_F(ResponseImageTest, RequiredFiguresSetTheMask) {
    input_.figuresDb = {0.2, 50};
    const ResponseImageLayout layout = LayOutResponseImage(input_);
    ASSERT_EQ(layout.masks.size(), 2u);
    EXPECT_EQ(layout.masks[1].upperDb, -50);
    EXPECT_NEAR(layout.masks[0].upperDb - layout.masks[0].lowerDb, 0.2, 1e-9);
}

TEST_F(ResponseImageTest, WritesSvgAndRefusesWhatItCannotDraw) {
    std::string error;
    const std::string svg = path_ + ".svg";
    ASSERT_TRUE(WriteResponseImage(input_, svg, error)) << error;
    std::ifstream file(svg);
    const std::string document((std::istreambuf_iterator<char>(file)),
                               std::istreambuf_iterator<char>());
    EXPECT_NE(document.find("<svg"), std::string::npos);
    // Its texts are text, which readers show without the glyph outlines.
    for (const char* text : {">frequency (Hz)</text>", ">gain (dB)</text>",
                             ">group delay (samples)</text>", ">impulse response</text>"}) {
        EXPECT_NE(document.find(text), std::string::npos) << text;
    }
    EXPECT_LT(document.find("</text>"), document.rfind("</svg>"));
    std::filesystem::remove(svg);

    struct Case {
        const char* name;
        void (*spoil)(ResponseImageInput&);
        const char* path;
    };
    const Case cases[] = {
        {"no taps", [](ResponseImageInput& in) { in.taps = {}; }, ".png"},
        {"rate", [](ResponseImageInput& in) { in.sampleRate = 0; }, ".png"},
        {"no report", [](ResponseImageInput& in) { in.report = nullptr; }, ".png"},
        {"bands", [](ResponseImageInput& in) { in.bands.pop_back(); }, ".png"},
        {"band beyond", [](ResponseImageInput& in) { in.bands[1].upperHz = 30000; }, ".png"},
        {"figures", [](ResponseImageInput& in) { in.figuresDb = {1}; }, ".png"},
        {"small", [](ResponseImageInput& in) { in.width = 10; }, ".png"},
        {"huge", [](ResponseImageInput& in) { in.height = 100000; }, ".png"},
        {"ending", [](ResponseImageInput&) {}, ".bmp"},
        {"folder", [](ResponseImageInput&) {}, "/nonexistent-folder/x.png"},
    };
    for (const Case& c : cases) {
        ResponseImageInput in = input_;
        c.spoil(in);
        const std::string target = c.path[0] == '.' ? path_ + c.path : c.path;
        EXPECT_FALSE(WriteResponseImage(in, target, error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }
}

}  // namespace
}  // namespace zarni::host
