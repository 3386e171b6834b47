// The finished filter is the equiripple optimum: its weighted error, computed from the taps alone,
// alternates between +|delta| and -|delta| at least R + 1 times, where delta is the deviation of
// the final interpolation, and never rises much above |delta|.
//
// Tolerances. On the design's own grid points the error is level to kLevelTolerance: the exchange
// stops when its extremal errors agree within 0.0001 of the largest, every other local extremum of
// the grid is no larger than a member of the set, and the last interpolation runs on that levelled
// set; the taps reproduce the amplitude to about 1e-15, far below delta. Between grid points the
// true peaks rise higher: a peak lies at most half a grid step from a grid point, and the
// narrowest ripple, the one next to a band edge, spans about five grid steps from extremum to
// extremum in these designs, so a cosine-shaped ripple loses at most 1 - cos(pi / 10), 5 per cent,
// at the nearest grid point. kFineTolerance allows that.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "design/derive_case.h"
#include "design_examples.h"

namespace zarni::design {
namespace {

constexpr double kLevelTolerance = 0.001;
constexpr double kFineTolerance = 0.05;
constexpr int kFinePerStep = 16;  // fine points per design grid step

struct Band {
    double lower, upper, desired, weight;
};

// Amplitude of the linear-phase filter at f, from the taps only.
double AmplitudeFromTaps(const std::vector<double>& taps, bool symmetric, double f) {
    const double middle = (static_cast<double>(taps.size()) - 1) / 2;
    double sum = 0;
    for (std::size_t n = 0; n < taps.size(); ++n) {
        const double angle = 2 * std::numbers::pi * f * (static_cast<double>(n) - middle);
        sum += taps[n] * (symmetric ? std::cos(angle) : std::sin(angle));
    }
    return sum;
}

class OptimalityTest : public ::testing::TestWithParam<const char*> {};

TEST_P(OptimalityTest, WeightedErrorIsEquiripple) {
    const DesignSettings& s = testing::Example(GetParam());
    const testing::DesignOutcome outcome = testing::RunExample(s);
    ASSERT_EQ(outcome.failure, "");
    ASSERT_EQ(outcome.calls.end()[-2], "status:OK..");
    const double delta = outcome.result.deviation;
    ASSERT_GT(delta, 0);

    const DesignCase design = DeriveCase(s);
    const double spacing = 0.5 / (design.r * s.gridDensity);
    // The bands as the design grid covers them: an antisymmetric grid starts one step above 0,
    // an odd antisymmetric one ends one step below 0.5, where its amplitude must vanish.
    std::vector<Band> bands;
    for (int b = 0; b < s.bandCount; ++b) {
        bands.push_back({s.edges[2 * b], s.edges[2 * b + 1], s.desired[b], s.weights[b]});
    }
    if (!design.symmetric) {
        bands.front().lower = std::max(bands.front().lower, spacing);
        if (design.oddLength) {
            bands.back().upper = std::min(bands.back().upper, 0.5 - spacing);
        }
    }

    double largest = 0;
    double largestOnGrid = 0;
    int alternations = 0;
    double lastSign = 0;
    const double fineStep = spacing / kFinePerStep;
    for (const Band& band : bands) {
        const int steps = static_cast<int>(std::ceil((band.upper - band.lower) / fineStep));
        for (int i = 0; i <= steps; ++i) {
            const double f = std::min(band.lower + i * fineStep, band.upper);
            const double error =
                band.weight * (band.desired - AmplitudeFromTaps(outcome.taps, design.symmetric, f));
            largest = std::max(largest, std::fabs(error));
            if (i % kFinePerStep == 0 || i == steps) {
                largestOnGrid = std::max(largestOnGrid, std::fabs(error));
            }
            const double sign = error > 0 ? 1 : -1;
            if (std::fabs(error) >= (1 - kLevelTolerance) * delta && sign != lastSign) {
                ++alternations;
                lastSign = sign;
            }
        }
    }
    EXPECT_GE(alternations, design.r + 1);
    EXPECT_LE(largestOnGrid, (1 + kLevelTolerance) * delta);
    EXPECT_LE(largest, (1 + kFineTolerance) * delta);
}

INSTANTIATE_TEST_SUITE_P(Designs, OptimalityTest,
                         ::testing::Values("default 44100 Hz", "Hilbert 63 taps",
                                           "low-pass 48000 Hz 101 taps", "low-pass even 50 taps",
                                           "band-pass 61 taps", "Hilbert even 64 taps"));

}  // namespace
}  // namespace zarni::design
