// The robust exchange designs what the dialog's exchange designs, with the same deviation, and the
// designs the dialog's exchange fails; its taps are checked from the taps alone (CertifyTaps).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "design/failure_texts.h"
#include "design/general_from_settings.h"
#include "design/numerics/error_path.h"
#include "design/robust/certificate.h"
#include "design/robust/continuum_error.h"
#include "design/robust/convergence.h"
#include "design/robust/exchange.h"
#include "design/silent_reporter.h"
#include "design/stop_request.h"
#include "design/threads/design_threads.h"
#include "design_examples.h"
#include "recording_reporter.h"
#include "robust_designs.h"

namespace zarni::design {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
// Two optima compared: found by exchanges that level to 1e-4 and better.
constexpr double kSameDeviation = 1e-6;

struct Designed {
    ExchangeResult result;
    std::vector<double> taps;
    std::vector<std::string> calls;
};

Designed Design(const GeneralDesign& design) {
    Designed d;
    d.taps.assign(static_cast<std::size_t>(std::max(design.order, 0)), kNaN);
    testing::RecordingReporter reporter;
    d.result = RunRobustExchange(d.taps, design, reporter);
    d.calls = reporter.calls;
    return d;
}

// max |W D| at a frequency where the case forces the amplitude to 0 (0 for antisymmetric taps,
// 0.5 for even symmetric or odd antisymmetric ones) inside a band that asks for more there; 0 when
// no band does. Such a band can never be met at that point, whatever the taps.
double ForcedZeroMiss(const GeneralDesign& design) {
    const bool odd = design.order % 2 != 0;
    double miss = 0.0;
    for (const GeneralBand& g : design.bands) {
        const bool zeroAtStart = !design.symmetric && g.lower == 0.0;
        const bool zeroAtEnd = design.symmetric != odd && g.upper == 0.5;
        // A differentiator's desired value grows from 0; the dialog's divides its weight by f
        // and is measured from one grid step up.
        if (zeroAtStart && design.form == BandForm::kConstant) {
            miss = std::max(miss, std::fabs(g.desired * g.weight));
        }
        if (zeroAtEnd) {
            const double desired =
                design.form == BandForm::kDifferentiator ? 0.5 * g.desired : g.desired;
            const bool divided =
                design.form == BandForm::kDifferentiator
                    ? g.desired > 0.0
                    : design.form == BandForm::kDialogDifferentiator && g.desired > 0.0001;
            miss = std::max(miss, std::fabs(desired * g.weight / (divided ? 0.5 : 1.0)));
        }
    }
    return miss;
}

// A levelled design whose taps pass the certificate, with only the iteration numbers shown; where
// a band asks for a value at a forced zero, the certificate finds that miss and fails.
void ExpectCertified(const GeneralDesign& design, const std::string& name) {
    SCOPED_TRACE(name + ", " + std::to_string(design.order) + " taps");
    const Designed d = Design(design);
    EXPECT_EQ(d.result.outcome, ExchangeOutcome::kLevel) << d.result.text;
    EXPECT_STREQ(d.result.text, "OK..");
    EXPECT_TRUE(d.result.designed);
    EXPECT_EQ(d.result.path, DesignMethod::kRobust);
    ASSERT_EQ(static_cast<int>(d.calls.size()), d.result.iterations);
    for (int k = 0; k < d.result.iterations; ++k) {
        EXPECT_EQ(d.calls[k], "progress:" + std::to_string(k));
    }
    const Certificate c = CertifyTaps(d.taps, design, d.result.deviation);
    const double miss = ForcedZeroMiss(design);
    if (miss > (1 + kCertificateTolerance) * d.result.deviation) {
        EXPECT_FALSE(c.passed);
        EXPECT_GE(c.largestError, miss * (1 - 1e-12));
        return;
    }
    EXPECT_TRUE(c.passed) << "largest " << c.largestError << " deviation " << d.result.deviation
                          << " level " << c.level << " alternations " << c.alternations;
}

// The dialog's designs keep the optimum of their grid: the deviation of the dialog's exchange.
TEST(RobustExchangeTest, DesignsOfTheDialogKeepTheirDeviation) {
    for (const testing::DesignExample& example : testing::DesignExamples()) {
        const testing::DesignOutcome specified = testing::RunExample(example.settings);
        if (specified.result.outcome != ExchangeOutcome::kLevel) {
            continue;
        }
        SCOPED_TRACE(example.name);
        const GeneralDesign design = GeneralFromSettings(example.settings);
        ExpectCertified(design, example.name);
        const Designed d = Design(design);
        EXPECT_NEAR(d.result.deviation, specified.result.deviation,
                    kSameDeviation * specified.result.deviation);
    }
}

// Asked for the continuum, the optimum lies between the optimum of the dialog's grid, which holds
// fewer conditions, and the largest error on the continuum of the dialog's taps, which are one
// filter among all; its own largest error on the continuum is its level.
TEST(RobustExchangeTest, DesignsOfTheDialogReachTheContinuousOptimum) {
    for (const testing::DesignExample& example : testing::DesignExamples()) {
        const testing::DesignOutcome specified = testing::RunExample(example.settings);
        if (specified.result.outcome != ExchangeOutcome::kLevel) {
            continue;
        }
        SCOPED_TRACE(example.name);
        GeneralDesign design = GeneralFromSettings(example.settings);
        design.continuous = true;
        ExpectCertified(design, example.name);
        const Designed d = Design(design);
        const double optimum = d.result.deviation;
        EXPECT_GE(optimum, specified.result.deviation * (1 - kSameDeviation));
        EXPECT_LE(optimum,
                  MeasureContinuumError(specified.taps, design).largest * (1 + kSameDeviation));
        const ContinuumError own = MeasureContinuumError(d.taps, design);
        if (ForcedZeroMiss(design) <= optimum) {
            EXPECT_LE(own.largest, optimum * (1 + 2 * kContinuumTolerance));
        }
    }
}

TEST(RobustExchangeTest, DesignsTheDialogFails) {
    for (const testing::RobustExample& example : testing::HardDesigns()) {
        ExpectCertified(example.design, example.name);
    }
}

TEST(RobustExchangeTest, RandomMultibandDesigns) {
    for (const testing::RobustExample& example : testing::RandomDesigns(40)) {
        ExpectCertified(example.design, example.name);
    }
}

TEST(RobustExchangeTest, LongLowPass) {
    ExpectCertified(testing::NarrowLowPass(4095), "low-pass 3/N");
#ifdef NDEBUG
    // A second in an optimised build; far longer in a build with checks.
    ExpectCertified(testing::NarrowLowPass(8191), "low-pass 3/N");
#endif
}

TEST(RobustExchangeTest, SameBitsOnEveryPathAndThreadCount) {
    const GeneralDesign design = testing::NarrowLowPass(1023);
    const Designed reference = Design(design);
    ASSERT_EQ(reference.result.outcome, ExchangeOutcome::kLevel);
    for (const ErrorPath path :
         {ErrorPath::kScalar, ErrorPath::kSse2, ErrorPath::kAvx2, ErrorPath::kAvx512}) {
        if (!ErrorPathSupported(path)) {
            continue;
        }
        ForceErrorPath(path);
        for (const int threads : {1, 3, kMaxDesignThreads}) {
            LimitDesignThreads(threads);
            const Designed d = Design(design);
            EXPECT_EQ(std::memcmp(d.taps.data(), reference.taps.data(),
                                  reference.taps.size() * sizeof(double)),
                      0)
                << "path " << static_cast<int>(path) << ", " << threads << " threads";
            EXPECT_EQ(d.result.iterations, reference.result.iterations);
        }
    }
    UnforceErrorPath();
    LimitDesignThreads(kDefaultDesignThreads);
}

TEST(RobustExchangeTest, IterationLimit) {
    GeneralDesign design = testing::NarrowLowPass(1023);
    design.maxIterations = 2;
    const Designed d = Design(design);
    EXPECT_EQ(d.result.outcome, ExchangeOutcome::kIterationLimit);
    EXPECT_STREQ(d.result.text, "Results may be bad.");
    EXPECT_TRUE(d.result.designed);
    EXPECT_EQ(d.result.iterations, 2);
    EXPECT_EQ(d.calls, (std::vector<std::string>{"progress:0", "progress:1"}));
    EXPECT_TRUE(std::isfinite(d.taps[511]));
}

TEST(RobustExchangeTest, StopRequestEndsWithDesignedTaps) {
    stopRequested.store(true);  // cleared when the design starts
    GeneralDesign design = testing::NarrowLowPass(1023);
    std::vector<double> taps(1023, kNaN);
    testing::RecordingReporter reporter;
    reporter.onProgress = [](std::string_view text) {
        if (text == "1") {
            stopRequested.store(true);
        }
    };
    const ExchangeResult r = RunRobustExchange(taps, design, reporter);
    EXPECT_EQ(r.outcome, ExchangeOutcome::kStopped);
    EXPECT_STREQ(r.text, "Stopped..");
    EXPECT_TRUE(r.designed);
    EXPECT_EQ(r.iterations, 1);
    EXPECT_EQ(reporter.calls, (std::vector<std::string>{"progress:0", "progress:1"}));
    for (const double h : taps) {
        ASSERT_TRUE(std::isfinite(h));
    }
    stopRequested.store(false);
}

TEST(RobustExchangeTest, InvalidDesignsAreRefused) {
    const GeneralDesign good = testing::LowPass(31, 0.2, 0.3);
    struct Case {
        const char* name;
        void (*spoil)(GeneralDesign&);
    };
    const Case cases[] = {
        {"order 0", [](GeneralDesign& d) { d.order = 0; }},
        {"antisymmetric order 1",
         [](GeneralDesign& d) {
             d.symmetric = false;
             d.order = 1;
         }},
        {"no band", [](GeneralDesign& d) { d.bands.clear(); }},
        {"bands out of order", [](GeneralDesign& d) { std::swap(d.bands[0], d.bands[1]); }},
        {"overlapping bands", [](GeneralDesign& d) { d.bands[1].lower = 0.1; }},
        {"touching bands", [](GeneralDesign& d) { d.bands[1].lower = 0.2; }},
        {"empty band", [](GeneralDesign& d) { d.bands[0].upper = 0.0; }},
        {"negative edge", [](GeneralDesign& d) { d.bands[0].lower = -0.1; }},
        {"edge above 0.5", [](GeneralDesign& d) { d.bands[1].upper = 0.6; }},
        {"edge not a number", [](GeneralDesign& d) { d.bands[0].upper = kNaN; }},
        {"desired not finite", [](GeneralDesign& d) { d.bands[0].desired = kInf; }},
        {"weight 0", [](GeneralDesign& d) { d.bands[0].weight = 0.0; }},
        {"weight negative", [](GeneralDesign& d) { d.bands[0].weight = -1.0; }},
        {"weight not a number", [](GeneralDesign& d) { d.bands[1].weight = kNaN; }},
        {"density 1", [](GeneralDesign& d) { d.gridDensity = 1; }},
        {"no iteration", [](GeneralDesign& d) { d.maxIterations = 0; }},
        {"unknown form", [](GeneralDesign& d) { d.form = static_cast<BandForm>(7); }},
    };
    for (const Case& c : cases) {
        GeneralDesign d = good;
        c.spoil(d);
        const Designed r = Design(d);
        EXPECT_EQ(r.result.outcome, ExchangeOutcome::kFailed) << c.name;
        EXPECT_STREQ(r.result.text, kInvalidEntryText) << c.name;
        EXPECT_FALSE(r.result.designed) << c.name;
        EXPECT_TRUE(r.calls.empty()) << c.name;
    }
    // Taps shorter than the filter.
    std::vector<double> taps(30);
    SilentReporter silent;
    EXPECT_STREQ(RunRobustExchange(taps, good, silent).text, kInvalidEntryText);
}

TEST(RobustExchangeTest, DesignMetExactlyIsLevel) {
    // One constant band: the taps of a single impulse meet it, no error is left to alternate.
    GeneralDesign constant;
    constant.order = 31;
    constant.bands = {{0.1, 0.3, 1.0, 1.0}};
    const Designed d = Design(constant);
    EXPECT_EQ(d.result.outcome, ExchangeOutcome::kLevel);
    EXPECT_LT(d.result.deviation, 1e-12);
    const Certificate c = CertifyTaps(d.taps, constant, 0.0);
    EXPECT_LT(c.largestError, 1e-6);
}

TEST(RobustExchangeTest, BoundsAndTooFewPoints) {
    // Far above the memory bound (2^29 grid points), and above the work bound alone (32767 taps
    // at density 64: 1.7e10 divisions per iteration in 100 MB): refused before anything is sized.
    for (const GeneralDesign& d :
         {testing::LowPass(1023, 0.2, 0.3, 1 << 20), testing::LowPass(32767, 0.2, 0.3, 64)}) {
        const Designed above = Design(d);
        EXPECT_EQ(above.result.outcome, ExchangeOutcome::kFailed);
        EXPECT_STREQ(above.result.text, kOtherFailureText);
        EXPECT_TRUE(above.calls.empty());
    }
    // Bands far narrower than the filter can resolve leave fewer grid points than nodes.
    GeneralDesign narrow;
    narrow.order = 101;
    narrow.bands = {{0.1, 0.1001, 1.0, 1.0}, {0.3, 0.3001, 0.0, 1.0}};
    EXPECT_STREQ(Design(narrow).result.text, kExtremalSearchText);
    // One constant band, however narrow, is met by one tap.
    narrow.bands = {{0.1, 0.1001, 1.0, 1.0}};
    const Designed constant = Design(narrow);
    EXPECT_EQ(constant.result.outcome, ExchangeOutcome::kLevel);
    EXPECT_EQ(constant.taps[50], 1.0);
    EXPECT_EQ(std::count(constant.taps.begin(), constant.taps.end(), 0.0), 100);
}

}  // namespace
}  // namespace zarni::design
