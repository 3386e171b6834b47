// The ripple report of engine designs against the response summed term by term in long double on
// the same fine grid, and against the engine's own |delta|.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "analysis/ripple_report.h"
#include "design/dialog_exchange/workspace.h"
#include "design_examples.h"
#include "direct_sum.h"

namespace zarni::analysis {
namespace {

using design::DesignSettings;

constexpr double kAmplitudeTolerance = 1e-13;
constexpr double kDbPerRelativeError = 8.7;  // 20 / ln 10, rounded up

struct Expected {
    long double largest = 0, smallest = HUGE_VALL, deviation = 0, weighted = 0;
};

// The band as the engine's grid covers it, measured every fine step, edges included.
Expected MeasureDirectly(const std::vector<double>& taps, const DesignSettings& s, int band,
                         double designStep) {
    const bool symmetric = s.filterType == 1;
    double lower = s.edges[2 * band];
    double upper = s.edges[2 * band + 1];
    if (!symmetric && band == 0) {
        lower = std::max(lower, designStep);
    }
    if (!symmetric && s.order % 2 != 0 && band == s.bandCount - 1) {
        upper = std::min(upper, 0.5 - designStep);
    }
    const double fine = designStep / 16;
    Expected e;
    for (double f = lower;; f = std::min(f + fine, upper)) {
        const long double a = testing::DirectAmplitude(taps, symmetric, f);
        const long double d = s.desired[band];
        long double w = s.weights[band];
        if (s.filterType == 2 && d > 0.0001L) {
            w /= f;
        }
        e.largest = std::max(e.largest, std::fabs(a));
        e.smallest = std::min(e.smallest, std::fabs(a));
        e.deviation = std::max(e.deviation, std::fabs(d - a));
        e.weighted = std::max(e.weighted, std::fabs(w * (d - a)));
        if (f >= upper) {
            break;
        }
    }
    return e;
}

double Db(long double amplitude) {
    return static_cast<double>(20 * std::log10(amplitude));
}

class RippleReportTest : public ::testing::TestWithParam<const char*> {};

TEST_P(RippleReportTest, MatchesTheDirectSumAndTheEngine) {
    const DesignSettings& s = design::testing::Example(GetParam());
    const design::testing::DesignOutcome outcome = design::testing::RunExample(s);
    ASSERT_EQ(outcome.failure, "");
    const double delta = std::fabs(design::DesignWorkspace().deviation);

    std::string refusal;
    const auto report = MeasureRipple(outcome.taps, s, &refusal);
    ASSERT_TRUE(report.has_value()) << refusal;
    const bool symmetric = s.filterType == 1;
    const int r = s.order / 2 + (symmetric && s.order % 2 != 0 ? 1 : 0);
    const double designStep = 0.5 / (r * s.gridDensity);
    EXPECT_EQ(report->designGridStep, designStep);
    EXPECT_LE(report->fineGridStep * 16, designStep * (1 + 1e-15));
    ASSERT_EQ(report->bands.size(), static_cast<std::size_t>(s.bandCount));

    // The recurrence and the long double sum differ by roundings of the taps' size.
    double tapScale = 1;
    for (const double t : outcome.taps) {
        tapScale += std::fabs(t);
    }
    const double amplitudeTolerance = kAmplitudeTolerance * tapScale;
    long double largestWeighted = 0;
    for (int b = 0; b < s.bandCount; ++b) {
        SCOPED_TRACE(::testing::Message() << "band " << b + 1);
        const BandReport& band = report->bands[static_cast<std::size_t>(b)];
        const Expected e = MeasureDirectly(outcome.taps, s, b, designStep);
        EXPECT_GE(band.points,
                  static_cast<std::int64_t>(16 * (band.upper - band.lower) / designStep));
        EXPECT_NEAR(band.largestGainDb, Db(e.largest), 1e-9);
        if (s.desired[b] > 0) {
            EXPECT_TRUE(band.passBand);
            // An absolute amplitude error turns into dB in proportion to 1 / |A|.
            const double smallTolerance =
                1e-9 + kDbPerRelativeError * amplitudeTolerance / static_cast<double>(e.smallest);
            EXPECT_NEAR(band.smallestGainDb, Db(e.smallest), smallTolerance);
            EXPECT_NEAR(band.rippleDb, Db(e.largest) - Db(e.smallest), smallTolerance + 1e-9);
        } else {
            EXPECT_FALSE(band.passBand);
            EXPECT_NEAR(band.attenuationDb, -Db(e.largest), 1e-9);
        }
        EXPECT_NEAR(band.largestDeviation, static_cast<double>(e.deviation), amplitudeTolerance);
        const double weightScale = band.weight / std::min(band.lower > 0 ? band.lower : 1.0, 1.0);
        EXPECT_NEAR(band.largestWeightedError, static_cast<double>(e.weighted),
                    amplitudeTolerance * weightScale);
        largestWeighted = std::max(largestWeighted, e.weighted);
    }
    EXPECT_NEAR(report->largestWeightedError, static_cast<double>(largestWeighted),
                1e-9 * static_cast<double>(largestWeighted));
    // The engine levels the error on its grid; between grid points the peaks rise a little.
    EXPECT_GE(report->largestWeightedError, (1 - 1e-3) * delta);
    EXPECT_LE(report->largestWeightedError, 1.05 * delta);
}

INSTANTIATE_TEST_SUITE_P(Designs, RippleReportTest,
                         ::testing::Values("default 44100 Hz", "low-pass 48000 Hz 101 taps",
                                           "low-pass even 50 taps", "band-pass 61 taps",
                                           "differentiator 31 taps with stop band",
                                           "Hilbert 63 taps", "Hilbert even 64 taps"));

TEST(RippleReport, RefusesSettingsNoDesignCouldHave) {
    const DesignSettings good = design::testing::Example("low-pass 3 taps");
    const std::vector<double> taps = {0.25, 0.5, 0.25};
    ASSERT_TRUE(MeasureRipple(taps, good).has_value());

    struct Case {
        const char* name;
        void (*spoil)(DesignSettings&, std::vector<double>&);
        int finePerStep;
    };
    const Case cases[] = {
        {"no taps", [](DesignSettings&, std::vector<double>& t) { t.clear(); }, 16},
        {"order", [](DesignSettings& s, std::vector<double>&) { s.order = 4; }, 16},
        {"NaN tap", [](DesignSettings&, std::vector<double>& t) { t[1] = std::nan(""); }, 16},
        {"no band", [](DesignSettings& s, std::vector<double>&) { s.bandCount = 0; }, 16},
        {"six bands", [](DesignSettings& s, std::vector<double>&) { s.bandCount = 6; }, 16},
        {"density", [](DesignSettings& s, std::vector<double>&) { s.gridDensity = 0; }, 16},
        {"reversed", [](DesignSettings& s, std::vector<double>&) { s.edges[1] = -0.1; }, 16},
        {"above 0.5", [](DesignSettings& s, std::vector<double>&) { s.edges[3] = 0.6; }, 16},
        {"NaN edge", [](DesignSettings& s, std::vector<double>&) { s.edges[2] = std::nan(""); },
         16},
        {"weight", [](DesignSettings& s, std::vector<double>&) { s.weights[0] = HUGE_VAL; }, 16},
        {"coarse", [](DesignSettings&, std::vector<double>&) {}, 8},
        {"huge grid", [](DesignSettings& s, std::vector<double>&) { s.gridDensity = 1 << 30; }, 16},
    };
    for (const Case& c : cases) {
        DesignSettings s = good;
        std::vector<double> t = taps;
        c.spoil(s, t);
        std::string refusal;
        EXPECT_FALSE(MeasureRipple(t, s, &refusal, c.finePerStep).has_value()) << c.name;
        EXPECT_FALSE(refusal.empty()) << c.name;
    }
}

// Designs beyond the dialog (seven bands, a first edge above 0, the true differentiator's
// slope), on made-up taps of both symmetries and parities, against the long double sum on the
// same points, a band of a few points among them.
TEST(RippleReport, MeasuresAnyDesignRecordAsTheDirectSumDoes) {
    struct Case {
        const char* name;
        std::size_t taps;
        bool symmetric;
        design::BandForm form;
        std::vector<design::GeneralBand> bands;
    };
    using design::BandForm;
    const Case cases[] = {
        {"seven bands, symmetric odd",
         121,
         true,
         BandForm::kConstant,
         {{0.02, 0.05, 0, 1},
          {0.06, 0.1, 1, 2},
          {0.11, 0.1101, 0, 1},
          {0.12, 0.2, 0.5, 1},
          {0.21, 0.3, 0, 3},
          {0.31, 0.32, 1, 1},
          {0.33, 0.5, 0, 1}}},
        {"wide band, symmetric even", 160, true, BandForm::kConstant, {{0.0, 0.45, 1, 1}}},
        {"differentiator slope, antisymmetric even",
         120,
         false,
         BandForm::kDifferentiator,
         {{0.0, 0.4, 2, 1}, {0.42, 0.5, 0, 1}}},
        {"dialog differentiator, antisymmetric odd",
         101,
         false,
         BandForm::kDialogDifferentiator,
         {{0.05, 0.3, 1, 1}, {0.35, 0.5, 0, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Taps of a smooth, decaying shape with the case's symmetry.
        std::vector<double> taps(c.taps);
        const double middle = (static_cast<double>(c.taps) - 1) / 2;
        for (std::size_t n = 0; n < c.taps; ++n) {
            const double x = static_cast<double>(n) - middle;
            const double shape = std::exp(-x * x / (2 * 20.0 * 20.0)) * std::cos(0.3 * x);
            taps[n] = c.symmetric ? shape : (x < 0 ? -1 : 1) * std::fabs(shape) * 0.01 * x;
        }
        design::GeneralDesign d;
        d.order = static_cast<std::int32_t>(c.taps);
        d.symmetric = c.symmetric;
        d.form = c.form;
        d.bands = c.bands;
        std::string refusal;
        const auto report = MeasureRipple(taps, d, &refusal);
        ASSERT_TRUE(report.has_value()) << refusal;
        ASSERT_EQ(report->bands.size(), c.bands.size());
        double tapScale = 1;
        for (const double t : taps) {
            tapScale += std::fabs(t);
        }
        const double tolerance = kAmplitudeTolerance * tapScale;
        for (std::size_t b = 0; b < c.bands.size(); ++b) {
            SCOPED_TRACE(::testing::Message() << "band " << b + 1);
            const BandReport& band = report->bands[b];
            const bool slope = c.form == BandForm::kDifferentiator;
            const bool perFrequency =
                (slope && band.desired > 0) ||
                (c.form == BandForm::kDialogDifferentiator && band.desired > 0.0001);
            long double largest = 0, smallest = HUGE_VALL, deviation = 0, weighted = 0;
            std::int64_t points = 0;
            for (std::int64_t i = 0;; ++i) {
                const double f = std::min(
                    band.lower + static_cast<double>(i) * report->fineGridStep, band.upper);
                const long double a = testing::DirectAmplitude(taps, c.symmetric, f);
                const long double target = slope ? band.desired * static_cast<long double>(f)
                                                 : static_cast<long double>(band.desired);
                const long double w = perFrequency ? band.weight / static_cast<long double>(f)
                                                   : static_cast<long double>(band.weight);
                const long double magnitude =
                    slope && band.passBand ? std::fabs(a / target) : std::fabs(a);
                largest = std::max(largest, magnitude);
                smallest = std::min(smallest, magnitude);
                deviation = std::max(deviation, std::fabs(target - a));
                weighted = std::max(weighted, std::fabs(w * (target - a)));
                ++points;
                if (f >= band.upper) {
                    break;
                }
            }
            // The last step may land on the upper edge once before the count ends.
            EXPECT_NEAR(static_cast<double>(band.points), static_cast<double>(points), 1);
            EXPECT_NEAR(band.largestDeviation, static_cast<double>(deviation), tolerance);
            const double weightScale =
                band.weight / std::min(band.lower > 0 ? band.lower : 1.0, 1.0);
            EXPECT_NEAR(band.largestWeightedError, static_cast<double>(weighted),
                        tolerance * weightScale);
            const double relative = slope && band.passBand ? 1 / (band.desired * band.lower) : 1;
            EXPECT_NEAR(
                band.largestGainDb, Db(largest),
                1e-9 + kDbPerRelativeError * tolerance * relative / static_cast<double>(largest));
            EXPECT_NEAR(
                band.smallestGainDb, Db(smallest),
                1e-9 + kDbPerRelativeError * tolerance * relative / static_cast<double>(smallest));
        }
    }
}

// A pass band whose amplitude reaches 0 (to round-off) or changes its sign in the band has no
// ripple figure; one of the opposite sign throughout, or a true pass band, has.
TEST(RippleReport, TellsAPassBandWhoseGainFallsToZero) {
    struct Case {
        const char* name;
        std::vector<double> taps;
        design::GeneralBand band;
        bool vanishes;
    };
    const Case cases[] = {
        // cos(pi f): 6e-17 at 0.5, where every even symmetric filter is zero.
        {"even length to Nyquist", {0.5, 0.5}, {0.3, 0.5, 1, 1}, true},
        // cos(2 pi f) crosses 0 at 0.25, between two fine points.
        {"sign change inside", {0.5, 0, 0.5}, {0.0, 0.4, 1, 1}, true},
        {"inverted throughout", {-1}, {0.0, 0.5, 1, 1}, false},
        {"a gain, falling", {0.25, 0.5, 0.25}, {0.0, 0.3, 1, 1}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        design::GeneralDesign d;
        d.order = static_cast<std::int32_t>(c.taps.size());
        d.bands = {c.band};
        const auto report = MeasureRipple(c.taps, d);
        ASSERT_TRUE(report.has_value());
        EXPECT_EQ(report->bands[0].gainVanishes, c.vanishes);
    }
    // Stop bands never vanish: a zero is what they want.
    design::GeneralDesign stop;
    stop.order = 2;
    stop.bands = {{0.0, 0.1, 1, 1}, {0.3, 0.5, 0, 1}};
    const auto report = MeasureRipple(std::vector<double>{0.5, 0.5}, stop);
    ASSERT_TRUE(report.has_value());
    EXPECT_FALSE(report->bands[1].gainVanishes);
}

TEST(RippleReport, RefusesDesignRecordsNoExchangeCouldHave) {
    const std::vector<double> taps = {0.25, 0.5, 0.25};
    design::GeneralDesign good;
    good.order = 3;
    good.bands = {{0, 0.1, 1, 1}, {0.2, 0.5, 0, 1}};
    ASSERT_TRUE(MeasureRipple(taps, good).has_value());
    struct Case {
        const char* name;
        void (*spoil)(design::GeneralDesign&);
    };
    const Case cases[] = {
        {"no band", [](design::GeneralDesign& d) { d.bands.clear(); }},
        {"overlap", [](design::GeneralDesign& d) { d.bands[1].lower = 0.05; }},
        {"above 0.5", [](design::GeneralDesign& d) { d.bands[1].upper = 0.7; }},
        {"one antisymmetric tap",
         [](design::GeneralDesign& d) {
             d.symmetric = false;
             d.order = 1;
         }},
        {"NaN desired", [](design::GeneralDesign& d) { d.bands[0].desired = std::nan(""); }},
    };
    for (const Case& c : cases) {
        design::GeneralDesign d = good;
        c.spoil(d);
        std::string refusal;
        const std::vector<double> t(static_cast<std::size_t>(std::max(d.order, 1)), 0.1);
        EXPECT_FALSE(MeasureRipple(t, d, &refusal).has_value()) << c.name;
        EXPECT_FALSE(refusal.empty()) << c.name;
    }
}

}  // namespace
}  // namespace zarni::analysis
