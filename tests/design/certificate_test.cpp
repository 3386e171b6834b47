// The certificate judges taps alone: an equiripple design passes, a spoiled one or a wrong claimed
// deviation fails, and the amplitude it evaluates is the filter's own.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "design/general_from_settings.h"
#include "design/numerics/tap_amplitude.h"
#include "design/robust/certificate.h"
#include "design/robust/exchange.h"
#include "design/silent_reporter.h"
#include "design_examples.h"
#include "direct_amplitude.h"

namespace zarni::design {
namespace {

using testing::DirectAmplitude;

TEST(CertificateTest, AmplitudeOfTapsInEveryCase) {
    // Taps of no symmetry at all: each case reads only its symmetric or antisymmetric part.
    for (const int n : {1, 2, 3, 4, 31, 32, 255, 256, 1025}) {
        std::vector<double> taps(static_cast<std::size_t>(n));
        for (int k = 0; k < n; ++k) {
            taps[k] = std::sin(1.0 + 0.37 * k * k) / (1 + k % 7);
        }
        for (const bool symmetric : {true, false}) {
            std::vector<double> part(taps.size());
            for (int k = 0; k < n; ++k) {
                part[k] = (taps[k] + (symmetric ? 1 : -1) * taps[n - 1 - k]) / 2;
            }
            std::vector<double> series(taps.size() / 2 + 1);
            const TapAmplitude amplitude(taps, symmetric, series);
            std::vector<double> freq;
            for (int i = 0; i <= 100; ++i) {
                freq.push_back(0.005 * i);
            }
            freq.push_back(1e-7);
            freq.push_back(0.5 - 1e-7);
            std::vector<double> a(freq.size());
            amplitude.Evaluate(freq.data(), a.data(), freq.size());
            double scale = 0;
            for (const double h : taps) {
                scale += std::fabs(h);
            }
            for (std::size_t i = 0; i < freq.size(); ++i) {
                EXPECT_NEAR(a[i], DirectAmplitude(part, symmetric, freq[i]), 1e-13 * scale)
                    << n << " taps, symmetric " << symmetric << ", f " << freq[i];
            }
        }
    }
}

// The default design of the dialog: its deviation is that of an optimum on the dialog's grid.
struct Optimum {
    GeneralDesign design;
    std::vector<double> taps;
    double deviation;
};

Optimum DefaultOptimum() {
    const DesignSettings& settings = testing::DefaultSettings(44100);
    const testing::DesignOutcome outcome = testing::RunExample(settings);
    return {GeneralFromSettings(settings), outcome.taps, outcome.result.deviation};
}

TEST(CertificateTest, OptimalFilterPasses) {
    const Optimum o = DefaultOptimum();
    const Certificate c = CertifyTaps(o.taps, o.design, o.deviation);
    EXPECT_TRUE(c.passed);
    EXPECT_EQ(c.deviation, o.deviation);
    EXPECT_GE(c.largestError, o.deviation);
    EXPECT_LE(c.largestError, (1 + kCertificateTolerance) * o.deviation);
    EXPECT_GE(c.alternations, 38 + 1);
    // The sign of the claimed deviation does not matter.
    EXPECT_TRUE(CertifyTaps(o.taps, o.design, -o.deviation).passed);
}

TEST(CertificateTest, SpoiledTapsAndWrongClaimsFail) {
    const Optimum o = DefaultOptimum();
    // One tap off by ten deviations: the error leaves the level somewhere.
    std::vector<double> spoiled = o.taps;
    spoiled[10] += 10 * o.deviation;
    EXPECT_FALSE(CertifyTaps(spoiled, o.design, o.deviation).passed);
    // Claimed too small: the error rises above it.
    const Certificate small = CertifyTaps(o.taps, o.design, 0.8 * o.deviation);
    EXPECT_FALSE(small.passed);
    EXPECT_GT(small.largestError, (1 + kCertificateTolerance) * small.deviation);
    // Claimed too large: the error is below it everywhere, though the taps alternate at their own.
    const Certificate large = CertifyTaps(o.taps, o.design, 1.5 * o.deviation);
    EXPECT_FALSE(large.passed);
    EXPECT_NEAR(large.level, o.deviation, kCertificateTolerance * o.deviation);
    // A filter that is not equiripple at all: the taps of a plain truncated ideal low-pass.
    std::vector<double> truncated(o.taps.size());
    const double middle = (static_cast<double>(truncated.size()) - 1) / 2;
    const double cutoff = 7000 / 44100.0;
    for (std::size_t n = 0; n < truncated.size(); ++n) {
        const double t = static_cast<double>(n) - middle;
        truncated[n] = t == 0
                           ? 2 * cutoff
                           : std::sin(2 * std::numbers::pi * cutoff * t) / (std::numbers::pi * t);
    }
    GeneralDesign lowPass = o.design;
    lowPass.bands = {{0, 5000 / 44100.0, 1, 1}, {9000 / 44100.0, 0.5, 0, 1}};
    const Certificate plain = CertifyTaps(truncated, lowPass, 0.01);
    EXPECT_FALSE(plain.passed);
    // NaN taps never pass.
    spoiled = o.taps;
    spoiled[0] = std::numeric_limits<double>::quiet_NaN();
    const Certificate nan = CertifyTaps(spoiled, o.design, o.deviation);
    EXPECT_FALSE(nan.passed);
    EXPECT_TRUE(std::isnan(nan.largestError));
}

TEST(CertificateTest, InvalidInputDoesNotPass) {
    const Optimum o = DefaultOptimum();
    GeneralDesign invalid = o.design;
    invalid.bands.clear();
    EXPECT_FALSE(CertifyTaps(o.taps, invalid, o.deviation).passed);
    const std::vector<double> shorter(o.taps.begin(), o.taps.end() - 1);
    EXPECT_FALSE(CertifyTaps(shorter, o.design, o.deviation).passed);
}

}  // namespace
}  // namespace zarni::design
