#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "design/derive_case.h"
#include "design/design_failure.h"
#include "design/dialog_exchange/adjust_grid.h"
#include "design/dialog_exchange/build_grid.h"
#include "design/dialog_exchange/spread_extremals.h"
#include "design_examples.h"
#include "recording_reporter.h"

namespace zarni::design {
namespace {

using testing::RecordingReporter;

// Sizes a workspace as the exchange does and builds the grid of the settings; returns the failure
// text, or "" when the grid was built.
std::string Build(Workspace& ws, DesignSettings& s, RecordingReporter& reporter) {
    const DesignCase d = DeriveCase(s);
    ws.Prepare(d.gridSize, d.r);
    try {
        BuildGrid(ws, d, s, reporter);
    } catch (const DesignFailure& failure) {
        return failure.text();
    }
    return "";
}

TEST(BuildGridTest, DefaultsFillEveryPointAsARunningSum) {
    Workspace ws;
    RecordingReporter reporter;
    DesignSettings s = testing::DefaultSettings(44100);
    ASSERT_EQ(Build(ws, s, reporter), "");
    ASSERT_EQ(ws.gridFreq.size(), 498u);
    EXPECT_TRUE(reporter.calls.empty());
    const double spacing = 0.5 / 608;
    double f = 0;
    for (int i = 0; i < 137; ++i, f = f + spacing) {
        EXPECT_EQ(ws.gridFreq[i], f) << i;
        EXPECT_EQ(ws.gridDesired[i], 0.0);
    }
    EXPECT_EQ(ws.gridFreq[137], 5000 / 44100.0);
    f = 9000 / 44100.0;
    for (int i = 138; i < 497; ++i, f = f + spacing) {
        EXPECT_EQ(ws.gridFreq[i], f) << i;
        EXPECT_EQ(ws.gridDesired[i], 1.0);
    }
    EXPECT_EQ(ws.gridFreq[497], 0.5);
    EXPECT_TRUE(
        std::all_of(ws.gridWeight.begin(), ws.gridWeight.end(), [](double w) { return w == 1.0; }));

    SpreadExtremals(ws, DeriveCase(testing::DefaultSettings(44100)));
    EXPECT_EQ(ws.extremal[0], 0);
    EXPECT_EQ(ws.extremal[1], 13);
    EXPECT_EQ(ws.extremal[2], 26);
    EXPECT_EQ(ws.extremal[3], 39);
    EXPECT_EQ(ws.extremal[38], 497);
}

TEST(BuildGridTest, AntisymmetricBandIsRaisedAndCapped) {
    Workspace ws;
    RecordingReporter reporter;
    DesignSettings s = testing::DefaultSettings(44100);
    s.order = 31;
    s.filterType = 3;
    s.bandCount = 1;
    s.edges[0] = 0;
    s.edges[1] = 0.5;
    ASSERT_EQ(Build(ws, s, reporter), "");
    const double spacing = 1 / 480.0;
    ASSERT_EQ(ws.gridFreq.size(), 239u);
    EXPECT_EQ(s.edges[0], spacing);  // the run's copy is raised
    EXPECT_EQ(ws.gridFreq[0], spacing);
    EXPECT_EQ(ws.gridFreq[238], 0.5 - spacing);
    EXPECT_EQ(ws.gridWeight[238], 1.0);  // every point written
}

// Every ordinary design gets exactly the points its builder writes: the last grid point carries
// a weight and the builder does not run out of room.
TEST(BuildGridTest, SizeAgreesWithTheBuilder) {
    for (const auto& example : testing::DesignExamples()) {
        Workspace ws;
        RecordingReporter reporter;
        DesignSettings s = example.settings;
        ASSERT_EQ(Build(ws, s, reporter), "") << example.name;
        EXPECT_NE(ws.gridWeight.back(), 0.0) << example.name;
    }
}

// Low-pass filters with edges on whole multiples of 250 Hz: for some of them the two ways of
// counting a band (width times points per unit, width divided by the step) round apart, one point
// more or one fewer. The grid size follows the builder, so every one of them is filled exactly.
TEST(BuildGridTest, SizeFollowsTheBuilderWhereTheCountsRoundApart) {
    constexpr int kDensity = 16;
    int moreByQuotient = 0;
    int fewerByQuotient = 0;
    for (const double rate : {44100.0, 48000.0}) {
        for (const int filterType : {1, 3}) {
            for (int order = 11; order <= 201; order += 2) {
                for (int pass = 250; pass < 8000; pass += 250) {
                    DesignSettings s = testing::DefaultSettings(rate);
                    s.order = order;
                    s.filterType = filterType;
                    s.gridDensity = kDensity;
                    s.edges[1] = pass / rate;
                    s.edges[2] = (pass + 1000) / rate;
                    s.desired[0] = 1;
                    s.desired[1] = 0;

                    const int r = filterType == 1 ? order / 2 + 1 : order / 2;
                    const int perUnit = 2 * r * kDensity;
                    const double step = 0.5 / (r * kDensity);
                    for (int b = 0; b < 2; ++b) {
                        const double width = s.edges[2 * b + 1] - s.edges[2 * b];
                        const auto byProduct = static_cast<int>(width * perUnit + 0.5);
                        const auto byQuotient = static_cast<int>(width / step + 0.5);
                        moreByQuotient += byQuotient > byProduct;
                        fewerByQuotient += byQuotient < byProduct;
                    }

                    Workspace ws;
                    RecordingReporter reporter;
                    ASSERT_EQ(Build(ws, s, reporter), "")
                        << rate << " Hz, type " << filterType << ", " << order << " taps, " << pass;
                    ASSERT_TRUE(std::none_of(ws.gridWeight.begin(), ws.gridWeight.end(),
                                             [](double w) { return w == 0.0; }))
                        << rate << " Hz, type " << filterType << ", " << order << " taps, " << pass;
                }
            }
        }
    }
    EXPECT_GT(moreByQuotient, 0);
    EXPECT_GT(fewerByQuotient, 0);
}

TEST(BuildGridTest, Failures) {
    struct Row {
        const char* name;
        int order, filterType, bandCount;
        std::vector<double> edges;
        int gridSizeOverride;  // 0: as derived
        const char* text;
    };
    const Row rows[] = {
        {"antisymmetric band not raised", 31, 3, 1, {0.05, 0.5}, 0, "Out of memory"},
        {"second band starts past the end",
         75,
         1,
         2,
         {0, 5000 / 44100.0, 9000 / 44100.0, 0.5},
         138,
         "Out of bound"},
        {"too small for the first band",
         75,
         1,
         2,
         {0, 5000 / 44100.0, 9000 / 44100.0, 0.5},
         100,
         "Out of memory"},
    };
    for (const Row& row : rows) {
        Workspace ws;
        RecordingReporter reporter;
        DesignSettings s = testing::DefaultSettings(44100);
        s.order = row.order;
        s.filterType = row.filterType;
        s.bandCount = row.bandCount;
        std::copy(row.edges.begin(), row.edges.end(), s.edges);
        s.gridDensity = 16;
        DesignCase d = DeriveCase(s);
        if (row.gridSizeOverride) {
            d.gridSize = row.gridSizeOverride;
        }
        ws.Prepare(d.gridSize, d.r);
        try {
            BuildGrid(ws, d, s, reporter);
            ADD_FAILURE() << row.name;
        } catch (const DesignFailure& failure) {
            EXPECT_EQ(std::string(failure.text()), row.text) << row.name;
        }
        EXPECT_EQ(reporter.calls, std::vector<std::string>{"progress:100%"}) << row.name;
    }
}

TEST(BuildGridTest, BandWithoutPoints) {
    const double spacing = 0.5 / (38 * 16);
    {
        // A first band without points moves nothing; the next band starts at index 0.
        Workspace ws;
        RecordingReporter reporter;
        DesignSettings s = testing::DefaultSettings(44100);
        s.edges[1] = spacing / 4;
        s.edges[2] = 0.2;
        ASSERT_EQ(Build(ws, s, reporter), "");
        EXPECT_EQ(ws.gridFreq[0], 0.2);
        EXPECT_EQ(ws.gridDesired[0], 1.0);
    }
    {
        // A middle band without points moves the last point of the band before onto its edge.
        Workspace ws;
        RecordingReporter reporter;
        DesignSettings s = testing::DefaultSettings(44100);
        s.bandCount = 3;
        const double edges[] = {0, 0.1, 0.2, 0.2 + spacing / 4, 0.3, 0.5};
        std::copy(std::begin(edges), std::end(edges), s.edges);
        ASSERT_EQ(Build(ws, s, reporter), "");
        const int firstBand = static_cast<int>(0.1 / spacing + 0.5);
        EXPECT_EQ(ws.gridFreq[firstBand - 1], 0.2 + spacing / 4);
        EXPECT_EQ(ws.gridFreq[firstBand], 0.3);
    }
}

TEST(SpreadExtremalsTest, LongFilterGetsTrueIndices) {
    // j * (G - 1) exceeds 32 bits here.
    Workspace ws;
    const std::int32_t r = 60000, g = 2000000;
    ws.Prepare(g, r);
    DesignCase d;
    d.r = r;
    d.gridSize = g;
    SpreadExtremals(ws, d);
    EXPECT_EQ(ws.extremal[59999], static_cast<std::int32_t>(INT64_C(59999) * (g - 1) / r));
    EXPECT_EQ(ws.extremal[r], g - 1);
    EXPECT_TRUE(std::is_sorted(ws.extremal.begin(), ws.extremal.end()));
}

// The case of a design of the given length and type on a grid of gridSize points.
DesignCase CaseOf(std::int64_t gridSize, std::int32_t order, std::int32_t filterType) {
    DesignCase d;
    d.symmetric = filterType == kFilterMultiband;
    d.differentiator = filterType == kFilterDifferentiator;
    d.oddLength = order % 2 != 0;
    d.order = order;
    d.gridSize = gridSize;
    return d;
}

TEST(AdjustGridTest, CaseFactorAndDifferentiatorWeighting) {
    struct Row {
        const char* name;
        int order, filterType;
        double freq, desired, weight;
        double expectedDesired, expectedWeight;
    };
    const double f = 0.2;
    const double cosPi = std::cos(std::numbers::pi * f), sinPi = std::sin(std::numbers::pi * f),
                 sin2Pi = std::sin(2 * std::numbers::pi * f);
    const Row rows[] = {
        {"symmetric odd unchanged", 75, 1, f, 0.7, 3, 0.7, 3},
        {"symmetric even", 74, 1, f, 0.7, 3, 0.7 / cosPi, 3 * cosPi},
        {"antisymmetric odd", 75, 3, f, 0.7, 3, 0.7 / sin2Pi, 3 * sin2Pi},
        {"antisymmetric even", 74, 3, f, 0.7, 3, 0.7 / sinPi, 3 * sinPi},
        {"differentiator pass band", 74, 2, f, 0.7, 3, 0.7 / sinPi, 3 / f * sinPi},
        {"differentiator stop band", 74, 2, f, 0.0001, 3, 0.0001 / sinPi, 3 * sinPi},
    };
    for (const Row& row : rows) {
        Workspace ws;
        ws.Prepare(1, 1);
        ws.gridFreq[0] = row.freq;
        ws.gridDesired[0] = row.desired;
        ws.gridWeight[0] = row.weight;
        AdjustGrid(ws, CaseOf(1, row.order, row.filterType));
        EXPECT_DOUBLE_EQ(ws.gridDesired[0], row.expectedDesired) << row.name;
        EXPECT_DOUBLE_EQ(ws.gridWeight[0], row.expectedWeight) << row.name;
    }
}

TEST(AdjustGridTest, EdgesOfTheCaseFactor) {
    Workspace ws;
    ws.Prepare(2, 1);
    // Symmetric even at 0.5: Q is tiny, not 0, and the design goes on.
    ws.gridFreq = {0.5, 0.0};
    ws.gridDesired = {1.0, 0.0};
    ws.gridWeight = {1.0, 0.0};
    AdjustGrid(ws, CaseOf(1, 74, kFilterMultiband));
    EXPECT_TRUE(std::isfinite(ws.gridDesired[0]));
    EXPECT_GT(ws.gridDesired[0], 1e15);
    EXPECT_GT(ws.gridWeight[0], 0.0);
    // An unreached point of an antisymmetric grid has Q = 0 and no desired value.
    AdjustGrid(ws, CaseOf(2, 75, kFilterHilbert));
    EXPECT_TRUE(std::isnan(ws.gridDesired[1]));
    EXPECT_EQ(ws.hiddenError, 0.0);
    // Beside that zero a small weight times Q leaves the double range: the point's error is
    // |weight x desired|, kept for the tap check; the point at Q = 0 adds nothing.
    ws.gridFreq = {1e-250, 0.0};
    ws.gridDesired = {0.5, 2.0};
    ws.gridWeight = {1e-100, 1.0};
    AdjustGrid(ws, CaseOf(2, 75, kFilterHilbert));
    EXPECT_EQ(ws.gridWeight[0], 0.0);
    EXPECT_EQ(ws.hiddenError, 0.5 * 1e-100);
}

}  // namespace
}  // namespace zarni::design
