// The longest designs: 16383 and 32767 taps of the low-pass with a transition of 3 / N level and
// pass the certificate. Seconds in an optimised build, so they run apart from the other tests.
#include <gtest/gtest.h>

#include <vector>

#include "design/robust/certificate.h"
#include "design/robust/exchange.h"
#include "design/silent_reporter.h"
#include "robust_designs.h"

namespace zarni::design {
namespace {

TEST(RobustLongTest, LongestLowPassDesignsPassTheCertificate) {
    for (const int order : {16383, 32767}) {
        SCOPED_TRACE(order);
        const GeneralDesign design = testing::NarrowLowPass(order);
        std::vector<double> taps(static_cast<std::size_t>(order));
        SilentReporter reporter;
        const ExchangeResult r = RunRobustExchange(taps, design, reporter);
        EXPECT_EQ(r.outcome, ExchangeOutcome::kLevel);
        // Reference scaling levels them in a few iterations.
        EXPECT_LE(r.iterations, 15);
        const Certificate c = CertifyTaps(taps, design, r.deviation);
        EXPECT_TRUE(c.passed) << c.largestError / r.deviation;
        // The continuous optimum of this family settles near 1.543e-3 as N grows (its grid's
        // optimum at density 16 near 1.5385e-3).
        EXPECT_NEAR(r.deviation, 1.5435e-3, 1e-6);
    }
}

}  // namespace
}  // namespace zarni::design
