#include "display/response.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "windowed_sinc.h"

namespace zarni::display {
namespace {

constexpr std::int32_t kWidth = 256;   // the dialog's plot width
constexpr std::int32_t kHeight = 178;  // the dialog's plot height

// 20·log10(|X[k]|/N + 1e-18) from a direct DFT in extended precision.
double DirectLevel(const std::vector<double>& x, std::size_t n, std::size_t k) {
    const long double twoPi = 6.283185307179586476925286766559L;
    long double re = 0.0L;
    long double im = 0.0L;
    for (std::size_t j = 0; j < x.size(); ++j) {
        const long double angle = twoPi * static_cast<long double>((k * j) % n) / n;
        re += x[j] * std::cos(angle);
        im -= x[j] * std::sin(angle);
    }
    const long double a = std::sqrt(re * re + im * im) / n + 1e-18L;
    return static_cast<double>(20.0L * std::log10(a));
}

// The curve heights that the plot rules give for point → bins: a single bin's scaled, clamped
// level, or the mid-range of the scaled, clamped levels of a bin range.
std::int32_t ExpectedHeight(const std::vector<double>& levels, std::int64_t firstBin,
                            std::int64_t lastBin, std::int32_t h) {
    const double minLevel = *std::min_element(levels.begin(), levels.end());
    const double maxLevel = *std::max_element(levels.begin(), levels.end());
    const double scale = 0.9 * h / (maxLevel - minLevel);
    const double offset = scale * maxLevel * 0.95;
    std::vector<double> scaled;
    for (std::int64_t k = firstBin; k <= lastBin; ++k) {
        scaled.push_back(std::max(levels[static_cast<std::size_t>(k)] * scale, offset - h));
    }
    const double shown = scaled.size() == 1 ? scaled[0]
                                            : (*std::max_element(scaled.begin(), scaled.end()) +
                                               *std::min_element(scaled.begin(), scaled.end())) *
                                                  0.5;
    return static_cast<std::int32_t>(std::trunc(shown - offset));
}

std::vector<double> Ramp(std::size_t count) {
    std::vector<double> x(count);
    for (std::size_t i = 0; i < count; ++i) {
        x[i] = std::sin(0.37 * static_cast<double>(i)) * (1.0 + 0.01 * static_cast<double>(i));
    }
    return x;
}

struct ResponseCase {
    std::string name;
    std::function<std::vector<double>()> coefficients;
    std::size_t levelCount;  // M
    double columnRatio;
    std::int32_t pointCount;
    std::int32_t columnStep;  // x distance of consecutive points
    // point → first and last bin it shows, the mid-range of a range (equal for a single bin)
    std::vector<std::array<std::int64_t, 3>> pointBins;
};

class ResponseCases : public ::testing::TestWithParam<ResponseCase> {};

TEST_P(ResponseCases, LevelsAndCurveFollowTheRules) {
    const ResponseCase& c = GetParam();
    const std::vector<double> x = c.coefficients();
    const auto count = static_cast<std::int32_t>(x.size());
    std::vector<double> levels = ComputeSpectrumLevels(x.data(), count, kWidth);
    ASSERT_EQ(levels.size(), c.levelCount);
    const std::size_t n = 2 * c.levelCount;
    for (std::size_t k = 0; k < levels.size(); k += 17) {
        EXPECT_NEAR(levels[k], DirectLevel(x, n, k), 1e-6) << "bin " << k;
    }

    const std::vector<double> original = levels;
    const double minLevel = *std::min_element(original.begin(), original.end());
    const double maxLevel = *std::max_element(original.begin(), original.end());
    PlotState state;
    ASSERT_TRUE(ApplySpectrum(state, static_cast<std::int32_t>(levels.size()), levels.data(),
                              kWidth, kHeight));
    EXPECT_EQ(state.minLevel, minLevel);
    EXPECT_EQ(state.maxLevel, maxLevel);
    EXPECT_EQ(state.columnRatio, c.columnRatio);
    EXPECT_EQ(state.pointCount, c.pointCount);
    ASSERT_EQ(state.points.size(), static_cast<std::size_t>(kWidth));
    for (std::int32_t i = 0; i < state.pointCount; ++i) {
        EXPECT_EQ(state.points[static_cast<std::size_t>(i)].x, i * c.columnStep);
    }
    for (const auto& [point, firstBin, lastBin] : c.pointBins) {
        EXPECT_EQ(state.points[static_cast<std::size_t>(point)].y,
                  ExpectedHeight(original, firstBin, lastBin, kHeight))
            << "point " << point;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Counts, ResponseCases,
    ::testing::Values(
        ResponseCase{"LowPass75",
                     [] { return testing::WindowedSincLowPass(75, 0.15); },
                     256,
                     1.0,
                     256,
                     1,
                     {{0, 0, 0}, {1, 1, 1}, {100, 100, 100}, {255, 255, 255}}},
        ResponseCase{"Ramp256",
                     [] { return Ramp(256); },
                     128,
                     2.0,
                     128,
                     2,
                     {{0, 0, 0}, {1, 1, 1}, {127, 127, 127}}},
        ResponseCase{
            "Ramp300", [] { return Ramp(300); }, 256, 1.0, 256, 1, {{0, 0, 0}, {255, 255, 255}}},
        ResponseCase{"Ramp1000",
                     [] { return Ramp(1000); },
                     512,
                     2.0,
                     256,
                     1,
                     {{0, 0, 0}, {1, 0, 1}, {2, 4, 4}, {3, 4, 5}, {4, 8, 8}, {255, 511, 511}}},
        ResponseCase{"Ramp5000",
                     [] { return Ramp(5000); },
                     4096,
                     16.0,
                     256,
                     1,
                     {{0, 0, 0}, {1, 0, 15}, {16, 256, 256}, {17, 256, 271}, {255, 4095, 4095}}}),
    [](const ::testing::TestParamInfo<ResponseCase>& p) { return p.param.name; });

TEST(Response, TransformLengthRule) {
    struct Case {
        std::int32_t count;
        std::int32_t width;
        std::int64_t length;
    };
    const Case cases[] = {
        {0, 256, 512},
        {1, 256, 512},
        {75, 256, 512},
        {255, 256, 512},
        {256, 256, 256},
        {257, 256, 512},
        {512, 256, 512},
        {513, 256, 1024},
        {1000, 256, 1024},
        {5, 255, 256},
        {0, 1, 2},
        {5, 1, 8},
        {1 << 22, 256, 1 << 22},
        {(1 << 22) + 1, 256, 0},
        {1 << 26, 256, 0},
        {-1, 256, 0},
        {10, 0, 0},
        {10, -50, 0},
        {std::numeric_limits<std::int32_t>::max(), 256, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TransformLength(c.count, c.width), c.length)
            << "count " << c.count << " width " << c.width;
    }
}

TEST(Response, LevelExampleMapsAndClamps) {
    // Levels from −74.2 to −54.2 dB on a plot 178 rows high.
    std::vector<double> levels(kWidth, -60.0);
    levels[0] = -74.2;
    levels[1] = -54.2;
    levels[2] = -70.0;
    levels[3] = -73.8;
    levels[4] = -73.6;
    PlotState state;
    ASSERT_TRUE(ApplySpectrum(state, kWidth, levels.data(), kWidth, kHeight));
    EXPECT_NEAR(state.levelScale, 8.01, 1e-12);
    EXPECT_EQ(state.levelOffset, state.levelScale * -54.2 * 0.95);
    const std::int32_t expected[] = {-178, -21, -148, -178, -177};
    for (std::size_t k = 0; k < std::size(expected); ++k) {
        EXPECT_EQ(state.points[k].y, expected[k]) << "level " << k;
    }
    EXPECT_EQ(levels[0], state.levelOffset - kHeight) << "clamped in place";
}

TEST(Response, DesignedLowPassPeaksBelowTopEdge) {
    const std::vector<double> h = testing::WindowedSincLowPass(75, 0.15);
    std::vector<double> levels = ComputeSpectrumLevels(h.data(), 75, kWidth);
    PlotState state;
    ASSERT_TRUE(ApplySpectrum(state, 256, levels.data(), kWidth, kHeight));
    EXPECT_NEAR(state.maxLevel, 20.0 * std::log10(1.0 / 512.0), 0.1);
    const auto highest = std::max_element(state.points.begin(), state.points.end(),
                                          [](auto a, auto b) { return a.y < b.y; });
    EXPECT_NEAR(highest->y, 0.05 * state.levelScale * state.maxLevel, 1.0);
    EXPECT_LT(highest->y, 0);
}

TEST(Response, FlatSpectraStayFinite) {
    struct Case {
        std::string name;
        std::vector<double> coefficients;
        double level;
    };
    const Case cases[] = {
        {"single one", {1.0}, 20.0 * std::log10(1.0 / 512.0 + 1e-18)},
        {"single large", {1e6}, 20.0 * std::log10(1e6 / 512.0 + 1e-18)},
        {"all zeros", std::vector<double>(75, 0.0), -360.0},
        {"empty", {}, -360.0},
    };
    for (const Case& c : cases) {
        const auto count = static_cast<std::int32_t>(c.coefficients.size());
        std::vector<double> levels =
            ComputeSpectrumLevels(count == 0 ? nullptr : c.coefficients.data(), count, kWidth);
        ASSERT_EQ(levels.size(), 256u) << c.name;
        PlotState state;
        ASSERT_TRUE(ApplySpectrum(state, 256, levels.data(), kWidth, kHeight)) << c.name;
        EXPECT_NEAR(state.minLevel, c.level, 1e-9) << c.name;
        EXPECT_EQ(state.minLevel, state.maxLevel) << c.name;
        EXPECT_EQ(state.levelScale, 0.0) << c.name;
        EXPECT_EQ(state.levelOffset, 0.0) << c.name;
        EXPECT_EQ(state.pointCount, 256) << c.name;
        for (const CurvePoint& p : state.points) {
            EXPECT_EQ(p.y, 0) << c.name;
        }
    }
}

TEST(Response, NearlyFlatAndExtremeLevelsKeepHeightsBounded) {
    // A spread of one ulp gives a huge but finite scale; the curve stays within int range.
    std::vector<double> nearlyFlat(kWidth, 100.0);
    nearlyFlat[7] = std::nextafter(100.0, 200.0);
    PlotState state;
    ASSERT_TRUE(ApplySpectrum(state, kWidth, nearlyFlat.data(), kWidth, kHeight));
    EXPECT_TRUE(std::isfinite(state.levelScale));
    EXPECT_TRUE(std::isfinite(state.levelOffset));
    EXPECT_EQ(state.points[7].y, 1048576);
    // A spread so small that the scale overflows is drawn flat.
    std::vector<double> tiny(kWidth, 0.0);
    tiny[3] = std::numeric_limits<double>::denorm_min();
    ASSERT_TRUE(ApplySpectrum(state, kWidth, tiny.data(), kWidth, kHeight));
    EXPECT_EQ(state.levelScale, 0.0);
}

TEST(Response, RefusalsLeaveThePreviousPlot) {
    std::vector<double> good(kWidth, -60.0);
    good[0] = -80.0;
    PlotState state;
    ASSERT_TRUE(ApplySpectrum(state, kWidth, good.data(), kWidth, kHeight));
    const PlotState before = state;

    std::vector<double> withNan(kWidth, -60.0);
    withNan[9] = std::numeric_limits<double>::quiet_NaN();
    std::vector<double> withInf(kWidth, -60.0);
    withInf[9] = std::numeric_limits<double>::infinity();
    std::vector<double> plain(kWidth, -50.0);
    plain[0] = -70.0;
    EXPECT_FALSE(ApplySpectrum(state, kWidth, withNan.data(), kWidth, kHeight));
    EXPECT_FALSE(ApplySpectrum(state, kWidth, withInf.data(), kWidth, kHeight));
    EXPECT_FALSE(ApplySpectrum(state, 0, plain.data(), kWidth, kHeight));
    EXPECT_FALSE(ApplySpectrum(state, -3, plain.data(), kWidth, kHeight));
    EXPECT_FALSE(ApplySpectrum(state, kWidth, nullptr, kWidth, kHeight));
    EXPECT_FALSE(ApplySpectrum(state, kWidth, plain.data(), 0, kHeight));
    EXPECT_EQ(state.minLevel, before.minLevel);
    EXPECT_EQ(state.maxLevel, before.maxLevel);
    EXPECT_EQ(state.levelScale, before.levelScale);
    EXPECT_EQ(state.pointCount, before.pointCount);

    const double one = 1.0;
    EXPECT_TRUE(ComputeSpectrumLevels(&one, -1, kWidth).empty());
    EXPECT_TRUE(ComputeSpectrumLevels(nullptr, 5, kWidth).empty());
    EXPECT_TRUE(ComputeSpectrumLevels(&one, (1 << 22) + 1, kWidth).empty());
    EXPECT_TRUE(ComputeSpectrumLevels(&one, (1 << 26) + 1, kWidth).empty());
    EXPECT_TRUE(ComputeSpectrumLevels(&one, 1, 0).empty());
}

}  // namespace
}  // namespace zarni::display
