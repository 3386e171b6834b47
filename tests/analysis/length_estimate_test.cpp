// The length formulas on worked examples, and the search that designs with the engine.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "analysis/figures.h"
#include "analysis/length_estimate.h"
#include "analysis/length_search.h"
#include "design_examples.h"

namespace zarni::analysis {
namespace {

using design::DesignSettings;

DesignSettings LowPass(double passEdge, double stopEdge) {
    DesignSettings s;
    s.order = 1;
    s.filterType = 1;
    s.bandCount = 2;
    s.gridDensity = 16;
    s.edges[1] = passEdge;
    s.edges[2] = stopEdge;
    s.edges[3] = 0.5;
    s.desired[0] = 1;
    s.weights[0] = s.weights[1] = 1;
    return s;
}

TrialDesign EngineDesign(const DesignSettings& settings) {
    const design::testing::DesignOutcome outcome = design::testing::RunExample(settings);
    if (!outcome.failure.empty()) {
        return {{}, outcome.failure};
    }
    return {outcome.taps, ""};
}

// Worked by hand from the published formulas: for δ1 = 0.01, δ2 = 0.001, ΔF = 0.1,
// log δ1 = −2 and log δ2 = −3 give D∞ = (0.021236 − 0.14228 − 0.4761)(−3) + (−0.01064 + 1.1882
// − 0.4278) = 2.541192 and f = 11.01217 + 0.51244 = 11.52461, so N = 25.41192 − 1.152461 + 1 =
// 25.259459; Kaiser's: (50 − 13) ÷ 1.46 + 1 = 26.342466. For δ1 = 0.1, δ2 = 0.01, ΔF = 0.05:
// D∞ = (0.005309 − 0.07114 − 0.4761)(−2) + (−0.00266 + 0.5941 − 0.4278) = 1.24753,
// f = 11.52461, N = 24.9506 − 0.5762305 + 1 = 25.3743695... with the rounding of the constants
// as published, 25.37381; Kaiser's: (30 − 13) ÷ 0.73 + 1 = 24.287671.
TEST(LengthFormulas, WorkedExamples) {
    EXPECT_NEAR(HerrmannLength(0.01, 0.001, 0.1), 25.259459, 1e-6);
    EXPECT_NEAR(KaiserLength(0.01, 0.001, 0.1), 26.342466, 1e-6);
    EXPECT_NEAR(HerrmannLength(0.1, 0.01, 0.05), 25.373810, 1e-6);
    EXPECT_NEAR(KaiserLength(0.1, 0.01, 0.05), 24.287671, 1e-6);
}

TEST(LengthFormulas, FigureConversions) {
    // 0.1 dB peak to peak: (1 + δ) ÷ (1 − δ) = 10^0.005.
    const double d = PassDeviation(0.1);
    EXPECT_NEAR(20 * std::log10((1 + d) / (1 - d)), 0.1, 1e-12);
    EXPECT_NEAR(StopDeviation(60), 0.001, 1e-15);
}

TEST(LengthEstimate, TakesTheMostDemandingTransition) {
    // Band-pass: the narrow upper transition sets the length; the last band stops, so any
    // parity will do.
    DesignSettings s = design::testing::Example("band-pass 61 taps");
    const std::vector<double> figures = {50, 0.5, 70};
    const auto estimate = EstimateLength(s, figures);
    ASSERT_TRUE(estimate.has_value());
    const double dPass = PassDeviation(0.5);
    const double lower = HerrmannLength(dPass, StopDeviation(50), 0.05);
    const double upper = HerrmannLength(dPass, StopDeviation(70), 0.05);
    EXPECT_EQ(estimate->transition, 1);
    EXPECT_DOUBLE_EQ(estimate->formulaLength, std::max(lower, upper));
    EXPECT_EQ(estimate->length, static_cast<int>(std::ceil(upper)));
    EXPECT_EQ(estimate->step, 1);
    EXPECT_NE(estimate->reason.find("bands 2 and 3"), std::string::npos) << estimate->reason;

    // A high-pass must have odd length when symmetric: the estimate steps in twos from an odd one.
    const DesignSettings highPass = design::testing::DefaultSettings(44100);
    const auto odd = EstimateLength(highPass, std::vector<double>{40, 0.2});
    ASSERT_TRUE(odd.has_value());
    EXPECT_EQ(odd->length % 2, 1);
    EXPECT_EQ(odd->step, 2);
    EXPECT_GE(odd->length, odd->formulaLength);
    EXPECT_LT(odd->length, odd->formulaLength + 2);
}

TEST(LengthEstimate, RefusesBadFigures) {
    const DesignSettings s = LowPass(0.1, 0.15);
    std::string refusal;
    EXPECT_FALSE(EstimateLength(s, std::vector<double>{0.1}, &refusal));
    EXPECT_FALSE(refusal.empty());
    EXPECT_FALSE(EstimateLength(s, std::vector<double>{0.1, -60}));
    EXPECT_FALSE(EstimateLength(s, std::vector<double>{std::nan(""), 60}));
    DesignSettings none = s;
    none.bandCount = 0;
    EXPECT_FALSE(EstimateLength(none, std::vector<double>{}));
}

// A narrow transition with a tight pass band: the formula asks for 114 taps, the engine needs 117.
DesignSettings Bands(std::vector<double> edges, std::vector<double> desired) {
    DesignSettings s;
    s.order = 1;
    s.filterType = 1;
    s.bandCount = static_cast<std::int32_t>(desired.size());
    s.gridDensity = 16;
    std::copy(edges.begin(), edges.end(), s.edges);
    std::copy(desired.begin(), desired.end(), s.desired);
    std::fill(std::begin(s.weights), std::end(s.weights), 1.0);
    return s;
}

bool Meets(const DesignSettings& settings, std::span<const double> figures) {
    const TrialDesign designed = EngineDesign(settings);
    if (!designed.failure.empty()) {
        return false;
    }
    const auto report = MeasureRipple(designed.taps, settings);
    return report && AllMet(CheckFigures(*report, figures));
}

// The search against every length below the one it picks, designed with the same weights: none
// of them meets the figures, and the picked one does. The cases are those where the estimate is
// too long (a high-pass with a narrow stop band, a DC blocker at 48 kHz), where it is right (a
// band-stop), too short (a low-pass), and where the shortest lengths give an all-zero pass band
// (a narrow band-pass).
TEST(LengthSearch, FindsTheLengthABruteForceFinds) {
    const double rate = 48000;
    struct Case {
        const char* name;
        DesignSettings settings;
        std::vector<double> figures;
    };
    const Case cases[] = {
        {"low-pass, estimate short", Bands({0, 0.1, 0.13, 0.5}, {1, 0}), {0.05, 75}},
        {"high-pass, narrow stop band", Bands({0, 0.02, 0.06, 0.5}, {0, 1}), {40, 0.5}},
        {"band-stop", Bands({0, 0.15, 0.2, 0.3, 0.35, 0.5}, {1, 0, 1}), {0.5, 40, 0.5}},
        {"DC blocker", Bands({0, 10 / rate, 100 / rate, 0.5}, {0, 1}), {40, 0.5}},
        {"narrow band-pass",
         Bands({0, 7200 / rate, 11760 / rate, 12240 / rate, 16800 / rate, 0.5}, {0, 1, 0}),
         {10, 3, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto search = SearchLength(c.settings, c.figures, EngineDesign);
        ASSERT_TRUE(search.has_value());
        ASSERT_TRUE(search->met) << search->explanation;
        EXPECT_EQ(search->trials.front().length, search->estimate.length);
        EXPECT_TRUE(Meets(search->settings, c.figures));
        ASSERT_TRUE(search->report.has_value());
        EXPECT_EQ(search->taps.size(), static_cast<std::size_t>(search->length));
        EXPECT_NE(search->explanation.find("length " + std::to_string(search->length) + ":"),
                  std::string::npos)
            << search->explanation;
        DesignSettings shorter = search->settings;
        for (shorter.order = search->length - search->estimate.step; shorter.order >= 1;
             shorter.order -= search->estimate.step) {
            EXPECT_FALSE(Meets(shorter, c.figures)) << shorter.order << " taps meet the figures";
        }
    }
}

TEST(LengthSearch, WeighsByTheFiguresAndNamesTheFigureMissed) {
    const DesignSettings s = LowPass(0.1, 0.13);
    const std::vector<double> figures = {0.05, 75};
    const auto search = SearchLength(s, figures, EngineDesign);
    ASSERT_TRUE(search.has_value());
    EXPECT_EQ(search->estimate.step, 1);
    ASSERT_GE(search->trials.size(), 2u) << "the estimate was not short";
    EXPECT_NE(search->explanation.find("falls short"), std::string::npos) << search->explanation;
    // Weights from the figures: the loosest band 1, the other in proportion.
    EXPECT_EQ(search->settings.weights[0], 1.0);
    EXPECT_NEAR(search->settings.weights[1], PassDeviation(0.05) / StopDeviation(75), 1e-9);

    // The same search held below the length it needs names the figure that failed.
    LengthSearchLimits limits;
    limits.longest = search->length - 1;
    const auto bounded = SearchLength(s, figures, EngineDesign, limits);
    ASSERT_TRUE(bounded.has_value());
    EXPECT_FALSE(bounded->met);
    EXPECT_EQ(bounded->length, search->length - 1);
    EXPECT_NE(bounded->explanation.find("no length from"), std::string::npos);
    EXPECT_NE(bounded->explanation.find("band 1: ripple"), std::string::npos)
        << bounded->explanation;
}

// A band-stop whose pass bands allow less deviation than its stop band: the pass band's
// deviation is still the first of the formula.
TEST(LengthEstimate, TakesThePassBandsDeviationFirst) {
    const DesignSettings s = Bands({0, 0.15, 0.2, 0.3, 0.36, 0.5}, {1, 0, 1});
    const std::vector<double> figures = {0.01, 20, 0.01};
    const auto estimate = EstimateLength(s, figures);
    ASSERT_TRUE(estimate.has_value());
    ASSERT_GT(StopDeviation(20), PassDeviation(0.01));
    EXPECT_DOUBLE_EQ(estimate->formulaLength,
                     HerrmannLength(PassDeviation(0.01), StopDeviation(20), 0.05));
    EXPECT_EQ(estimate->transition, 0);
}

TEST(LengthSearch, CountsFailedDesignsAndKeepsGoing) {
    const DesignSettings s = LowPass(0.1, 0.2);
    const std::vector<double> figures = {1, 40};
    int calls = 0;
    const DesignFunction flaky = [&calls](const DesignSettings& settings) -> TrialDesign {
        ++calls;
        if (calls == 1) {
            throw std::runtime_error("S Error");
        }
        if (calls == 2) {
            return {std::vector<double>(3, 0.0), ""};  // not the order's taps
        }
        return EngineDesign(settings);
    };
    const auto search = SearchLength(s, figures, flaky);
    ASSERT_TRUE(search.has_value());
    ASSERT_GE(search->trials.size(), 3u);
    EXPECT_EQ(search->trials[0].failure, "S Error");
    EXPECT_FALSE(search->trials[1].failure.empty());
    EXPECT_TRUE(search->met);

    LengthSearchLimits one;
    one.maxTrials = 1;
    calls = 0;
    const auto failed = SearchLength(s, figures, flaky, one);
    ASSERT_TRUE(failed.has_value());
    EXPECT_FALSE(failed->met);
    EXPECT_TRUE(failed->taps.empty());
    EXPECT_NE(failed->explanation.find("S Error"), std::string::npos) << failed->explanation;

    std::string refusal;
    EXPECT_FALSE(SearchLength(s, figures, DesignFunction{}, {}, &refusal));
    EXPECT_FALSE(refusal.empty());
}

}  // namespace
}  // namespace zarni::analysis
