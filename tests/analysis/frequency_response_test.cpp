// The recurrences of FrequencyResponse and Freqz against the term-by-term sum in long double.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "analysis/frequency_response.h"
#include "analysis/freqz.h"
#include "direct_sum.h"

namespace zarni::analysis {
namespace {

std::vector<double> PseudoRandomTaps(std::size_t count, std::uint32_t seed) {
    std::vector<double> taps(count);
    for (double& tap : taps) {
        seed = seed * 1664525u + 1013904223u;
        tap = static_cast<double>(seed >> 8) / (1u << 24) - 0.5;
    }
    return taps;
}

double SumOfMagnitudes(const std::vector<double>& taps) {
    double sum = 0;
    for (const double t : taps) {
        sum += std::fabs(t);
    }
    return sum;
}

// Angles compared on the circle.
double AngleDistance(double a, double b) {
    const long double d = std::remainder(static_cast<long double>(a) - b, 2 * testing::kPiLong);
    return static_cast<double>(std::fabs(d));
}

TEST(FrequencyResponse, MatchesTheDirectSumForAnyTaps) {
    const double frequencies[] = {0.0, 1e-6, 0.013, 0.1, 0.25, 0.3333, 0.4999, 0.5};
    for (const std::size_t count : {1u, 2u, 7u, 50u, 101u, 400u}) {
        const std::vector<double> taps = PseudoRandomTaps(count, static_cast<std::uint32_t>(count));
        const FrequencyResponse response(taps);
        const double scale = SumOfMagnitudes(taps);
        for (const double f : frequencies) {
            SCOPED_TRACE(::testing::Message() << "N " << count << " f " << f);
            EXPECT_NEAR(response.CosineAmplitude(f),
                        static_cast<double>(testing::DirectAmplitude(taps, true, f)),
                        1e-13 * scale);
            EXPECT_NEAR(response.SineAmplitude(f),
                        static_cast<double>(testing::DirectAmplitude(taps, false, f)),
                        1e-13 * scale);
            const testing::DirectResponse h = testing::DirectH(taps, f);
            const long double magnitude = std::sqrt(h.re * h.re + h.im * h.im);
            const ResponsePoint point = response.At(f);
            EXPECT_EQ(point.frequency, f);
            if (magnitude > 1e-6L * scale) {
                EXPECT_NEAR(point.gainDb, static_cast<double>(20 * std::log10(magnitude)), 1e-9);
                EXPECT_LT(AngleDistance(point.phase, static_cast<double>(std::atan2(h.im, h.re))),
                          1e-9);
            }
            EXPECT_GE(point.phase, -testing::kPiLong);
            EXPECT_LE(point.phase, testing::kPiLong);
        }
    }
}

TEST(FrequencyResponse, ZeroGainIsHeldAtTheFloor) {
    const std::vector<double> taps = {0.5, 0.5};  // a zero at half the sample rate
    const FrequencyResponse response(taps);
    EXPECT_GE(response.At(0.5).gainDb, kGainFloorDb);
    EXPECT_LT(response.At(0.5).gainDb, -250);
    EXPECT_EQ(GainDb(0.0), kGainFloorDb);
    EXPECT_NEAR(GainDb(-0.1), -20.0, 1e-12);
}

TEST(Freqz, SpreadsPointsFromZeroToHalfTheSampleRate) {
    const std::vector<double> taps = PseudoRandomTaps(33, 7);
    const FrequencyResponse response(taps);
    const auto points = Freqz(taps, 5, 48000);
    ASSERT_TRUE(points.has_value());
    ASSERT_EQ(points->size(), 5u);
    for (int k = 0; k < 5; ++k) {
        const FreqzPoint& p = (*points)[static_cast<std::size_t>(k)];
        EXPECT_EQ(p.frequencyHz, 6000.0 * k);
        const ResponsePoint expected = response.At(0.125 * k);
        EXPECT_EQ(p.gainDb, expected.gainDb);
        EXPECT_EQ(p.phase, expected.phase);
    }
    const auto single = Freqz(taps, 1, 48000);
    ASSERT_TRUE(single.has_value());
    EXPECT_EQ(single->at(0).frequencyHz, 0.0);
}

TEST(Freqz, RefusesWhatItCannotCompute) {
    const std::vector<double> taps = {1.0};
    EXPECT_FALSE(Freqz({}, 10, 44100));
    EXPECT_FALSE(Freqz(taps, 0, 44100));
    EXPECT_FALSE(Freqz(taps, kMostFreqzPoints + 1, 44100));
    EXPECT_FALSE(Freqz(taps, 10, 0));
    EXPECT_FALSE(Freqz(taps, 10, std::nan("")));
}

}  // namespace
}  // namespace zarni::analysis
