// The weighted error of taps on the user's bands: forced zeros measured, peaks between samples
// found at their height, against a dense evaluation straight from the definition in long double.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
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

// Per band, the local extrema of E among twice as many points as the measure samples, the band's
// ends included where |E| grows towards them.
std::vector<std::int32_t> DensePeaks(const std::vector<double>& taps, const GeneralDesign& design) {
    const std::int32_t r = design.order / 2 + (design.symmetric && design.order % 2 != 0 ? 1 : 0);
    const long double step = 0.5L / (r * design.gridDensity) / 8;
    std::vector<std::int32_t> peaks;
    for (const GeneralBand& g : design.bands) {
        std::vector<long double> e;
        for (long double f = g.lower;; f += step) {
            const long double at = std::min<long double>(f, g.upper);
            e.push_back((g.desired - DirectAmplitude(taps, design.symmetric, at)) * g.weight);
            if (at == g.upper) {
                break;
            }
        }
        std::int32_t count = 0;
        for (std::size_t i = 0; i < e.size(); ++i) {
            const long double sign = e[i] < 0 ? -1 : 1;
            const bool left = i == 0 || sign * e[i] >= sign * e[i - 1];
            const bool right = i + 1 == e.size() || sign * e[i] > sign * e[i + 1];
            count += left && right ? 1 : 0;
        }
        peaks.push_back(count);
    }
    return peaks;
}

TEST(ContinuumErrorTest, EveryRippleIsOnePeakAcrossTheSamplesBlocks) {
    // Long enough for the samples to be shared out in many blocks, with several bands.
    const GeneralDesign designs[] = {
        Bands(129, true, {{0, 0.01, 0, 1}, {0.02, 0.03, 1, 1}, {0.04, 0.5, 0, 1}}),
        Bands(181, true, {{0, 0.2, 1, 1}, {0.21, 0.3, 0, 5}, {0.31, 0.5, 1, 1}}),
        Bands(200, false, {{0.02, 0.48, 1, 1}}),
    };
    for (const GeneralDesign& design : designs) {
        SCOPED_TRACE(std::to_string(design.order) + " taps");
        const std::vector<double> taps = Robust(design);
        const ContinuumError m = MeasureContinuumError(taps, design);
        ASSERT_TRUE(m.measured);
        std::vector<std::int32_t> measured(design.bands.size());
        for (std::size_t p = 0; p < m.peaks.size(); ++p) {
            ++measured[static_cast<std::size_t>(m.peaks[p].band)];
            if (p > 0) {
                EXPECT_LT(m.peaks[p - 1].frequency, m.peaks[p].frequency);
            }
        }
        EXPECT_EQ(measured, DensePeaks(taps, design));
    }
}

// The weighted error in long double of constant bands.
long double DirectError(const std::vector<double>& taps, const GeneralDesign& design,
                        const GeneralBand& g, long double f) {
    return (g.desired - DirectAmplitude(taps, design.symmetric, f)) * g.weight;
}

// The peak of |E| near f in band g: a golden-section search in long double between the points
// a sample step on either side, clamped to the band.
long double DirectPeak(const std::vector<double>& taps, const GeneralDesign& design,
                       const GeneralBand& g, double f, long double step) {
    const long double sign = DirectError(taps, design, g, f) < 0 ? -1 : 1;
    long double low = std::max<long double>(g.lower, f - step);
    long double high = std::min<long double>(g.upper, f + step);
    const long double ratio = (std::sqrt(5.0L) - 1) / 2;
    long double best = sign * DirectError(taps, design, g, f);
    for (int k = 0; k < 200 && high - low > 1e-18L; ++k) {
        const long double x1 = high - ratio * (high - low);
        const long double x2 = low + ratio * (high - low);
        const long double e1 = sign * DirectError(taps, design, g, x1);
        const long double e2 = sign * DirectError(taps, design, g, x2);
        best = std::max({best, e1, e2});
        (e1 < e2 ? low : high) = e1 < e2 ? x1 : x2;
    }
    return best;
}

TEST(ContinuumErrorTest, EveryPeakIsRefinedToItsTrueHeight) {
    constexpr double kRoundingUnits = 8;
    // Level taps, and taps spoiled so that their ripples differ: each peak is refined by the
    // measure's own search and must reach the height an independent search finds.
    struct Row {
        const char* name;
        GeneralDesign design;
        double spoil;  // factor of the middle tap
    };
    const Row rows[] = {
        {"low-pass 64", Bands(64, true, {{0, 0.025, 1, 1}, {0.15, 0.5, 0, 10}}), 1},
        {"low-pass 64, spoiled", Bands(64, true, {{0, 0.025, 1, 1}, {0.15, 0.5, 0, 10}}), 1.001},
        {"narrow band 129",
         Bands(129, true, {{0, 0.01, 0, 1}, {0.02, 0.03, 1, 1}, {0.04, 0.5, 0, 1}}), 1},
        {"Hilbert 48, spoiled", Bands(48, false, {{0.02, 0.48, 1, 1}}), 0.999},
        {"band-stop 41, spoiled",
         Bands(41, true, {{0, 0.1, 1, 1}, {0.14, 0.2, 0, 3}, {0.24, 0.5, 1, 1}}), 1.01},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<double> taps = Robust(row.design);
        taps[taps.size() / 2] *= row.spoil;
        const ContinuumError m = MeasureContinuumError(taps, row.design);
        ASSERT_TRUE(m.measured);
        double absoluteSum = 0;
        for (const double t : taps) {
            absoluteSum += std::fabs(t);
        }
        const std::int32_t r =
            row.design.order / 2 + (row.design.symmetric && row.design.order % 2 != 0 ? 1 : 0);
        const long double step = 0.5L / (r * row.design.gridDensity) / 4;
        long double largest = 0;
        for (const ErrorPeak& peak : m.peaks) {
            const GeneralBand& g = row.design.bands[static_cast<std::size_t>(peak.band)];
            ASSERT_GE(peak.frequency, g.lower);
            ASSERT_LE(peak.frequency, g.upper);
            const long double direct = DirectPeak(taps, row.design, g, peak.frequency, step);
            largest = std::max(largest, direct);
            // Within the rounding of a double evaluation near the peak (some units in the last
            // place of W sum |taps|), far below what a search stopped short would miss.
            const double rounding =
                kRoundingUnits * std::numeric_limits<double>::epsilon() * g.weight * absoluteSum;
            EXPECT_NEAR(std::fabs(peak.error), static_cast<double>(direct),
                        1e-11 * m.largest + rounding)
                << "peak at " << peak.frequency;
        }
        double weight = 0;
        for (const GeneralBand& g : row.design.bands) {
            weight = std::max(weight, g.weight);
        }
        EXPECT_NEAR(m.largest, static_cast<double>(largest),
                    1e-11 * m.largest + kRoundingUnits * std::numeric_limits<double>::epsilon() *
                                            weight * absoluteSum);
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
