// The longest designs: 16383 and 32767 taps of the low-pass with a transition of 3 / N level and
// pass the certificate, also where the dialog's run reaches them. Seconds in an optimised build,
// so they run apart from the other tests.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "design/general_from_settings.h"
#include "design/robust/certificate.h"
#include "design/robust/exchange.h"
#include "design/run_method.h"
#include "design/silent_reporter.h"
#include "recording_reporter.h"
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

// Above the dialog's exchange's bound of work ("Error!") the robust exchange designs the taps
// under its own bound, as the library does: the dialog's run falls back there too.
TEST(RobustLongTest, DialogsRunFallsBackAboveTheWorkBound) {
    constexpr int kOrder = 16383;
    DesignSettings s;
    s.order = kOrder;
    s.filterType = 1;
    s.bandCount = 2;
    s.gridDensity = 16;
    const double edges[] = {0, 0.2, 0.2 + 3.0 / kOrder, 0.5};
    std::copy(std::begin(edges), std::end(edges), s.edges);
    s.desired[0] = 1;
    s.weights[0] = s.weights[1] = 1;
    for (const DesignMethod method : {DesignMethod::kSpecified, DesignMethod::kAuto}) {
        std::vector<double> taps(kOrder, 0.0);
        DesignSettings run = s;
        testing::RecordingReporter reporter;
        const ExchangeResult r = RunMethod(taps, s, run, method, reporter);
        ASSERT_GE(reporter.calls.size(), 3u);
        const std::vector<std::string> last(reporter.calls.end() - 3, reporter.calls.end());
        if (method == DesignMethod::kSpecified) {
            EXPECT_FALSE(r.designed);
            EXPECT_EQ(last, (std::vector<std::string>{"status:Error!", "activity:Done..",
                                                      "progress:100%"}));
            continue;
        }
        EXPECT_EQ(r.outcome, ExchangeOutcome::kLevel);
        EXPECT_EQ(r.path, DesignMethod::kRobust);
        EXPECT_TRUE(r.fellBack);
        EXPECT_EQ(last,
                  (std::vector<std::string>{"progress:100%", "status:OK..", "activity:Done!"}));
        EXPECT_TRUE(CertifyTaps(taps, GeneralFromSettings(s), r.deviation).passed);
    }
}

}  // namespace
}  // namespace zarni::design
