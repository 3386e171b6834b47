#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "design/design_failure.h"
#include "design/dialog_exchange/run_exchange.h"
#include "design/general_from_settings.h"
#include "design/robust/certificate.h"
#include "design/run_method.h"
#include "design/stop_request.h"
#include "design_examples.h"
#include "recording_reporter.h"

namespace zarni::design {
namespace {

using testing::RecordingReporter;

DesignSettings Settings(int order, int filterType, std::vector<double> hz,
                        std::vector<double> desired, double rate) {
    DesignSettings s;
    s.order = order;
    s.filterType = filterType;
    s.bandCount = static_cast<int>(desired.size());
    s.gridDensity = 16;
    for (std::size_t i = 0; i < hz.size(); ++i) {
        s.edges[i] = hz[i] / rate;
    }
    for (std::size_t b = 0; b < desired.size(); ++b) {
        s.desired[b] = desired[b];
        s.weights[b] = 1;
    }
    return s;
}

struct MethodRun {
    ExchangeResult result;
    std::vector<double> taps;
    std::vector<std::string> calls;
    std::string failure;
};

MethodRun Design(const DesignSettings& settings, DesignMethod method) {
    MethodRun run;
    run.taps.assign(static_cast<std::size_t>(std::max(settings.order, 0)), 0.0);
    DesignSettings copy = settings;
    RecordingReporter reporter;
    try {
        run.result = RunMethod(run.taps, settings, copy, method, reporter);
    } catch (const DesignFailure& failure) {
        run.failure = failure.text();
    }
    run.calls = reporter.calls;
    return run;
}

bool SameBits(const std::vector<double>& a, const std::vector<double>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

TEST(RunMethodTest, SoundDesignsKeepTheDialogsExchange) {
    for (const auto& example : testing::DesignExamples()) {
        const testing::DesignOutcome specified = testing::RunExample(example.settings);
        if (!specified.failure.empty() || specified.calls.end()[-2] != "status:OK..") {
            continue;
        }
        const MethodRun automatic = Design(example.settings, DesignMethod::kAuto);
        EXPECT_EQ(automatic.result.path, DesignMethod::kSpecified) << example.name;
        EXPECT_FALSE(automatic.result.fellBack) << example.name;
        EXPECT_TRUE(SameBits(automatic.taps, specified.taps)) << example.name;
        EXPECT_EQ(automatic.calls, specified.calls) << example.name;
    }
}

// Designs the dialog's exchange fails or cannot level: the robust one takes over under kAuto,
// with certified taps, and its texts follow the first run's.
TEST(RunMethodTest, RobustExchangeTakesOverWhereTheFirstFails) {
    struct Row {
        const char* name;
        DesignSettings settings;
        const char* firstOutcome;  // the failure text, or the status of the dialog's exchange
    };
    const Row rows[] = {
        {"low-pass 401 taps", Settings(401, 1, {0, 4000, 5000, 22050}, {1, 0}, 44100), "CE Error"},
        {"low-pass 511 taps", Settings(511, 1, {0, 4000, 5000, 22050}, {1, 0}, 44100), "S Error"},
        {"band-pass 63 taps", Settings(63, 1, {0, 1740, 2000, 5000, 5260, 11025}, {0, 1, 0}, 22050),
         "Results may be bad."},
        {"Hilbert, a band of 1 Hz",
         Settings(75, 3, {0, 1, 5000, 9723, 10000, 22050}, {0, 1, 0}, 44100),
         "Results may be bad."},
    };
    for (const Row& row : rows) {
        const MethodRun specified = Design(row.settings, DesignMethod::kSpecified);
        const std::string firstOutcome =
            specified.failure.empty() ? specified.calls.end()[-2].substr(7) : specified.failure;
        EXPECT_EQ(firstOutcome, row.firstOutcome) << row.name;

        const MethodRun automatic = Design(row.settings, DesignMethod::kAuto);
        ASSERT_EQ(automatic.failure, "") << row.name;
        EXPECT_EQ(automatic.result.path, DesignMethod::kRobust) << row.name;
        EXPECT_TRUE(automatic.result.fellBack) << row.name;
        EXPECT_EQ(std::string(automatic.result.text), "OK..") << row.name;
        const Certificate certificate = CertifyTaps(
            automatic.taps, GeneralFromSettings(row.settings), automatic.result.deviation);
        EXPECT_TRUE(certificate.passed) << row.name;
        // The second run starts as the first did and ends as a finished design.
        const std::vector<std::string>& calls = automatic.calls;
        EXPECT_NE(std::find(calls.begin(), calls.end(), "activity:Working.."), calls.end())
            << row.name;
        ASSERT_GE(calls.size(), 3u) << row.name;
        EXPECT_EQ(std::vector<std::string>(calls.end() - 3, calls.end()),
                  (std::vector<std::string>{"progress:100%", "status:OK..", "activity:Done!"}))
            << row.name;

        // The robust exchange alone gives the same taps; the dialog's alone never falls back.
        const MethodRun robust = Design(row.settings, DesignMethod::kRobust);
        EXPECT_TRUE(SameBits(robust.taps, automatic.taps)) << row.name;
        EXPECT_FALSE(specified.result.fellBack) << row.name;
    }
}

// A stop in the second exchange ends the run with the taps of that iteration, as a stop in the
// first does, not with the first exchange's failure and no taps.
TEST(RunMethodTest, StopInTheRobustExchangeKeepsItsTaps) {
    const DesignSettings s = Settings(511, 1, {0, 4000, 5000, 22050}, {1, 0}, 44100);
    std::vector<double> taps(511, 0.0);
    DesignSettings copy = s;
    RecordingReporter reporter;
    bool secondRun = false;
    reporter.onProgress = [&](std::string_view text) {
        if (secondRun && text == "1") {
            stopRequested = true;
        }
    };
    reporter.onActivity = [&](std::string_view text) { secondRun |= text == "Working.."; };
    const ExchangeResult result = RunMethod(taps, s, copy, DesignMethod::kAuto, reporter);
    EXPECT_TRUE(result.designed);
    EXPECT_EQ(result.outcome, ExchangeOutcome::kStopped);
    EXPECT_EQ(result.path, DesignMethod::kRobust);
    EXPECT_TRUE(result.fellBack);
    EXPECT_EQ(result.iterations, 1);
    EXPECT_TRUE(std::any_of(taps.begin(), taps.end(), [](double t) { return t != 0.0; }));
    ASSERT_GE(reporter.calls.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(reporter.calls.end() - 3, reporter.calls.end()),
              (std::vector<std::string>{"progress:100%", "status:Stopped..", "activity:Done!"}));
}

// Where the robust exchange takes over, its taps are judged on the user's bands: a forced zero
// where a band asks for 1 is never "OK..", products beyond a double are refused, and taps that
// meet nothing (bands met far below round-off) are a failure, not a design. Taps whose error
// leaves the double range are never "OK..", and an order without taps ends as the dialog's
// exchange ends it.
TEST(RunMethodTest, TheRobustExchangesTapsTellTheTruth) {
    struct Row {
        const char* name;
        DesignSettings settings;
        DesignMethod method;
        const char* ending;  // the status, or the failure text
    };
    DesignSettings overflow = Settings(5, 1, {0, 0.1, 0.15, 0.5}, {0, 1e160}, 1);
    overflow.weights[1] = 1e160;
    const DesignSettings highPass = Settings(32, 1, {0, 4000, 6000, 22050}, {0, 1}, 44100);
    const DesignSettings overSpecified = Settings(2047, 1, {0, 4000, 6000, 22050}, {1, 0}, 44100);
    // Weights at the top of the double range: the dialog's exchange levels an interpolant whose
    // taps' weighted error is beyond the range.
    DesignSettings topWeights = Settings(32, 1, {0, 1e-309, 0.136, 0.5}, {0, 1}, 1);
    topWeights.weights[0] = 2e183;
    topWeights.weights[1] = std::numeric_limits<double>::max();
    const DesignSettings noTaps = Settings(-1, 1, {0, 0.09, 0.136, 0.5}, {0, 1}, 1);
    // A band beside the Hilbert transformer's zero at 0: there Q(f) x weight leaves the double
    // range, so the exchange cannot weigh the error the taps have.
    DesignSettings unweighed =
        Settings(11, 3, {0, 2e-5, 0.11, 0.22, 7e-251, 0.38}, {0, 0.1, 0.03}, 1);
    unweighed.weights[0] = 0.06;
    unweighed.weights[1] = 1.5e-154;
    unweighed.weights[2] = 2.4e-152;
    const Row rows[] = {
        {"high-pass of even length", highPass, DesignMethod::kAuto, "Results may be bad."},
        {"high-pass of even length, robust", highPass, DesignMethod::kRobust,
         "Results may be bad."},
        {"weighted products beyond a double", overflow, DesignMethod::kRobust, "W x D too large"},
        {"bands met far below round-off", overSpecified, DesignMethod::kAuto, "No usable taps"},
        {"bands met far below round-off, robust", overSpecified, DesignMethod::kRobust,
         "No usable taps"},
        {"weighted error beyond a double", topWeights, DesignMethod::kSpecified, "Results may be bad."},
        {"weighted error beyond a double, auto", topWeights, DesignMethod::kAuto, "Results may be bad."},
        {"error the exchange cannot weigh", unweighed, DesignMethod::kSpecified,
         "Results may be bad."},
        {"no taps", noTaps, DesignMethod::kSpecified, "S Error"},
        {"no taps, auto", noTaps, DesignMethod::kAuto, "S Error"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const MethodRun run = Design(row.settings, row.method);
        EXPECT_EQ(run.failure.empty() ? std::string(run.result.text) : run.failure, row.ending);
        // The last status shown is that text.
        const auto last = std::find_if(run.calls.rbegin(), run.calls.rend(),
                                       [](const auto& c) { return c.rfind("status:", 0) == 0; });
        ASSERT_NE(last, run.calls.rend());
        EXPECT_EQ(*last, std::string("status:") + row.ending);
    }
}

TEST(RunMethodTest, RefusedSettingsAreNotRetried) {
    DesignSettings s = testing::DefaultSettings(44100);
    s.weights[1] = 0;  // no dialog produces it
    const MethodRun automatic = Design(s, DesignMethod::kAuto);
    EXPECT_EQ(automatic.failure, "Invalid Entry!");
    EXPECT_EQ(std::find(automatic.calls.begin(), automatic.calls.end(), "activity:Working.."),
              automatic.calls.end());
}

}  // namespace
}  // namespace zarni::design
