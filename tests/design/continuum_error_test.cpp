// The weighted error of taps on the user's bands: forced zeros measured, peaks between samples
// found at their height, against a dense evaluation straight from the definition in long double.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "design/robust/continuum_error.h"
#include "design/robust/exchange.h"
#include "design/silent_reporter.h"
#include "direct_amplitude.h"

namespace zarni::design {
namespace {

using testing::DirectAmplitude;

// max |W (D - A)| over 50 points per design grid step of every band, edges included.
long double DenseLargest(const std::vector<double>& taps, const GeneralDesign& design) {
    const std::int32_t r = design.order / 2 + (design.symmetric && design.order % 2 != 0 ? 1 : 0);
    const long double step = 0.5L / (r * design.gridDensity) / 50;
    long double largest = 0;
    for (const GeneralBand& g : design.bands) {
        for (long double f = g.lower;; f += step) {
            const long double at = std::min<long double>(f, g.upper);
            const long double e =
                (g.desired - DirectAmplitude(taps, design.symmetric, at)) * g.weight;
            largest = std::max(largest, std::fabs(e));
            if (at == g.upper) {
                break;
            }
        }
    }
    return largest;
}

std::vector<double> Robust(const GeneralDesign& design) {
    std::vector<double> taps(static_cast<std::size_t>(design.order));
    SilentReporter reporter;
    const ExchangeResult r = RunRobustExchange(taps, design, reporter);
    EXPECT_TRUE(r.designed);
    return taps;
}

GeneralDesign Bands(std::int32_t order, bool symmetric, std::vector<GeneralBand> bands) {
    GeneralDesign d;
    d.order = order;
    d.symmetric = symmetric;
    d.bands = std::move(bands);
    return d;
}

TEST(ContinuumErrorTest, ForcedZerosAreMeasuredOnTheUsersBand) {
    struct Row {
        const char* name;
        GeneralDesign design;
        double frequency;  // the forced zero
        double miss;       // |W D| there
    };
    const Row rows[] = {
        {"even symmetric high-pass", Bands(30, true, {{0, 0.2, 0, 1}, {0.3, 0.5, 1, 1}}), 0.5, 1},
        {"even antisymmetric, from 0", Bands(30, false, {{0, 0.3, 2, 3}, {0.35, 0.5, 0, 1}}), 0, 6},
        {"odd antisymmetric, to 0.5", Bands(31, false, {{0.05, 0.3, 0, 1}, {0.35, 0.5, 1, 2}}), 0.5,
         2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::vector<double> taps = Robust(row.design);
        const ContinuumError m = MeasureContinuumError(taps, row.design);
        ASSERT_TRUE(m.measured);
        EXPECT_NEAR(m.largest, row.miss, 1e-12 * row.miss);
        EXPECT_EQ(m.frequency, row.frequency);
    }
}

TEST(ContinuumErrorTest, PeaksBetweenSamplesMatchADenseDirectSum) {
    // Narrow bands and long lengths hold many ripples per sample step; a wide one few.
    const GeneralDesign designs[] = {
        Bands(64, true, {{0, 0.025, 1, 1}, {0.15, 0.5, 0, 10}}),
        Bands(41, true, {{0, 0.1, 1, 1}, {0.14, 0.2, 0, 3}, {0.24, 0.5, 1, 1}}),
        Bands(48, false, {{0.02, 0.48, 1, 1}}),
        Bands(129, true, {{0, 0.01, 0, 1}, {0.02, 0.03, 1, 1}, {0.04, 0.5, 0, 1}}),
    };
    for (const GeneralDesign& design : designs) {
        SCOPED_TRACE(std::to_string(design.order) + " taps");
        const std::vector<double> taps = Robust(design);
        const ContinuumError m = MeasureContinuumError(taps, design);
        ASSERT_TRUE(m.measured);
        const long double dense = DenseLargest(taps, design);
        // The refined peak is the true one: no lower than a dense sampling, and not above it by
        // more than the dense sampling can miss.
        EXPECT_GE(m.largest, static_cast<double>(dense) * (1 - 1e-9));
        EXPECT_LE(m.largest, static_cast<double>(dense) * (1 + 1e-4));
        const std::vector<double>::size_type peaks = m.peaks.size();
        EXPECT_GE(peaks, static_cast<std::size_t>(design.order / 2));
        for (std::size_t p = 1; p < peaks; ++p) {
            EXPECT_LT(m.peaks[p - 1].frequency, m.peaks[p].frequency);
        }
    }
}

TEST(ContinuumErrorTest, AlternationLevel) {
    struct Row {
        std::vector<double> errors;
        std::int32_t count;
        double level;
        std::int32_t alternations;
    };
    const Row rows[] = {
        {{1, -1, 1, -1}, 4, 1, 4},
        {{1, -0.5, 0.9, -1}, 4, 0.5, 4},
        // A run of one sign counts once, whatever its size.
        {{1, 2, -1, 1}, 3, 1, 3},
        {{1, 2, -1, 1}, 4, 0, 0},
        {{-3, 0.1, -2, 2}, 3, 0.1, 4},
        {{-3, 0.1, -2, 2}, 2, 2, 2},
        {{}, 1, 0, 0},
    };
    for (const Row& row : rows) {
        std::vector<ErrorPeak> peaks;
        for (std::size_t i = 0; i < row.errors.size(); ++i) {
            peaks.push_back({0.01 * static_cast<double>(i), row.errors[i], 0});
        }
        std::int32_t alternations = -1;
        EXPECT_EQ(AlternationLevel(peaks, row.count, &alternations), row.level);
        EXPECT_EQ(alternations, row.alternations);
    }
}

TEST(ContinuumErrorTest, RefusesWhatItCannotMeasure) {
    const GeneralDesign design = Bands(31, true, {{0, 0.2, 1, 1}, {0.3, 0.5, 0, 1}});
    const std::vector<double> taps(31, 0.0);
    EXPECT_FALSE(MeasureContinuumError(std::vector<double>(30, 0.0), design).measured);
    GeneralDesign invalid = design;
    invalid.bands[1].weight = 0;
    EXPECT_FALSE(MeasureContinuumError(taps, invalid).measured);
    // Zero taps miss each band by its |W D|.
    const ContinuumError zero = MeasureContinuumError(taps, design);
    ASSERT_TRUE(zero.measured);
    EXPECT_EQ(zero.largest, 1.0);
    EXPECT_EQ(zero.zeroFilterError, 1.0);
    std::vector<double> spoiled = Robust(design);
    spoiled[3] = std::nan("");
    EXPECT_TRUE(std::isnan(MeasureContinuumError(spoiled, design).largest));
}

}  // namespace
}  // namespace zarni::design
