#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "design/design_failure.h"
#include "design/dialog_exchange/run_exchange.h"
#include "design/dialog_exchange/workspace.h"
#include "design/stop_request.h"
#include "design/work_bound.h"
#include "design_examples.h"
#include "recording_reporter.h"

namespace zarni::design {
namespace {

using testing::DesignOutcome;
using testing::RunExample;
using Calls = std::vector<std::string>;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The reports of a finished design that counted `iterations` progress texts.
Calls Finished(int iterations, const char* status) {
    Calls calls;
    for (int k = 0; k < iterations; ++k) {
        calls.push_back(std::string("progress:").append(std::to_string(k)));
    }
    calls.push_back("progress:100%");
    calls.push_back(std::string("status:") + status);
    calls.push_back("activity:Done!");
    return calls;
}

int CountedIterations(const Calls& calls) {
    return static_cast<int>(std::count_if(calls.begin(), calls.end(), [](const std::string& c) {
        return c.rfind("progress:", 0) == 0 && c != "progress:100%";
    }));
}

bool SameBits(const std::vector<double>& a, const std::vector<double>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

TEST(RunExchangeTest, EveryExampleFinishesWithASymmetricResponse) {
    for (const auto& example : testing::DesignExamples()) {
        const DesignSettings& s = example.settings;
        const DesignOutcome outcome = RunExample(s);
        ASSERT_EQ(outcome.failure, "") << example.name;
        const int k = CountedIterations(outcome.calls);
        // An even symmetric length vanishes at 0.5, inside this example's last pass band: the
        // level the exchange reaches there is not what its taps achieve.
        const bool tapsLeaveTheLevel =
            std::string_view(example.name) == "band-stop even 40 taps five bands";
        EXPECT_EQ(
            outcome.calls,
            Finished(k, k == kMaxIterations || tapsLeaveTheLevel ? "Results may be bad." : "OK.."))
            << example.name;

        const auto& ws = DesignWorkspace();
        ASSERT_EQ(ws.extremal.size(), ws.nodeCos.size()) << example.name;
        EXPECT_TRUE(std::is_sorted(ws.extremal.begin(), ws.extremal.end())) << example.name;
        EXPECT_GE(ws.extremal.front(), 0) << example.name;
        EXPECT_LT(ws.extremal.back(), static_cast<std::int32_t>(ws.gridFreq.size()))
            << example.name;

        const auto& h = outcome.taps;
        ASSERT_EQ(h.size(), static_cast<std::size_t>(s.order));
        const double largest = std::fabs(*std::max_element(
            h.begin(), h.end(), [](double a, double b) { return std::fabs(a) < std::fabs(b); }));
        const double sign = s.filterType == 1 ? 1 : -1;
        for (std::size_t n = 0; n < h.size(); ++n) {
            ASSERT_TRUE(std::isfinite(h[n])) << example.name << " tap " << n;
            EXPECT_NEAR(h[n], sign * h[h.size() - 1 - n], 1e-14 * largest)
                << example.name << " tap " << n;
        }
    }
}

// Two low-pass filters at 48000 Hz whose band counts round apart, one point more and one fewer
// than width times points per unit: both are ordinary designs and finish.
TEST(RunExchangeTest, DesignsOnTheRoundingEdgeFinish) {
    struct Row {
        int order;
        double pass, stop;  // Hz
    };
    const Row rows[] = {{101, 3250, 6000}, {65, 250, 1250}};
    for (const Row& row : rows) {
        DesignSettings s = testing::DefaultSettings(48000);
        s.order = row.order;
        s.edges[1] = row.pass / 48000;
        s.edges[2] = row.stop / 48000;
        s.desired[0] = 1;
        s.desired[1] = 0;
        const DesignOutcome outcome = RunExample(s);
        EXPECT_EQ(outcome.failure, "") << row.order;
        EXPECT_EQ(outcome.calls, Finished(CountedIterations(outcome.calls), "OK..")) << row.order;
        EXPECT_TRUE(std::all_of(outcome.taps.begin(), outcome.taps.end(), [](double t) {
            return std::isfinite(t);
        })) << row.order;
    }
}

TEST(RunExchangeTest, IterationLimitAndImmediateLevel) {
    EXPECT_EQ(RunExample(testing::Example("Hilbert 255 taps iteration limit")).calls,
              Finished(50, "Results may be bad."));

    // Two taps, one band: the first two extremal points are already level.
    DesignSettings s = testing::DefaultSettings(44100);
    s.order = 2;
    s.bandCount = 1;
    s.edges[1] = 0.25;
    s.desired[0] = 1;
    EXPECT_EQ(RunExample(s).calls, Finished(0, "OK.."));
}

// Level interpolants whose taps are far from that level; each showed "OK.." before the taps were
// measured.
TEST(RunExchangeTest, TapsThatLeaveTheLevelAreNotOk) {
    struct Row {
        const char* name;
        DesignSettings settings;
    };
    const auto hilbert = [](std::vector<double> edges) {
        DesignSettings s;
        s.order = 75;
        s.filterType = kFilterHilbert;
        s.bandCount = 3;
        s.gridDensity = 16;
        std::copy(edges.begin(), edges.end(), s.edges);
        const double desired[] = {0, 1, 0, 0, 0}, weights[] = {1, 1, 1, 1, 1};
        std::copy(std::begin(desired), std::end(desired), s.desired);
        std::copy(std::begin(weights), std::end(weights), s.weights);
        return s;
    };
    const Row rows[] = {
        // A first band narrower than one grid step keeps no point once the first edge is raised.
        {"band of 1 Hz",
         hilbert({0, 1 / 44100.0, 5000 / 44100.0, 9723 / 44100.0, 10000 / 44100.0, 0.5})},
        // A subnormal edge makes the case factor's quotient about 8e298 at one point; the level
        // is exactly the zero filter's error.
        {"subnormal edge", hilbert({0, 1e-300, 2e-300, 0.18, 0.2267, 0.5})},
        {"zero at 0.5 in a pass band", testing::Example("band-stop even 40 taps five bands")},
    };
    for (const Row& row : rows) {
        const DesignOutcome outcome = RunExample(row.settings);
        ASSERT_EQ(outcome.failure, "") << row.name;
        EXPECT_EQ(outcome.calls.end()[-2], "status:Results may be bad.") << row.name;
        EXPECT_EQ(outcome.calls.back(), "activity:Done!") << row.name;
    }
}

TEST(RunExchangeTest, StopRequest) {
    const DesignSettings& s = testing::Example("Hilbert 255 taps iteration limit");
    std::vector<double> taps(255);
    DesignSettings copy = s;
    testing::RecordingReporter reporter;
    reporter.onProgress = [](std::string_view text) {
        if (text == "3") {
            stopRequested = true;
        }
    };
    RunExchange(taps, copy, reporter);
    // A stopped run says so: its taps are those of an iteration, not the design.
    EXPECT_EQ(reporter.calls, Finished(4, "Stopped.."));

    // A request left over from before is cleared when the exchange starts.
    stopRequested = true;
    EXPECT_EQ(RunExample(s).calls, Finished(50, "Results may be bad."));
}

// Sees each iteration's |delta| and abandons at `abandonAt` (never when negative).
class CountingWatch final : public IterationWatch {
  public:
    explicit CountingWatch(std::int32_t abandonAt) : abandonAt_(abandonAt) {}
    bool Abandon(std::int32_t iteration, double deviation) override {
        iterations.push_back(iteration);
        deviations.push_back(deviation);
        return iteration == abandonAt_;
    }
    std::vector<std::int32_t> iterations;
    std::vector<double> deviations;

  private:
    std::int32_t abandonAt_;
};

// A watch sees every iteration that did not end level, in order, and changes nothing unless it
// abandons; an abandoned run ends at once, its taps untouched and no status shown.
TEST(RunExchangeTest, IterationWatch) {
    for (const char* name : {"Hilbert 255 taps iteration limit", "default 44100 Hz"}) {
        const DesignSettings& s = testing::Example(name);
        const DesignOutcome plain = RunExample(s);
        DesignSettings copy = s;
        std::vector<double> taps(static_cast<std::size_t>(s.order), kNaN);
        testing::RecordingReporter reporter;
        CountingWatch watching(-1);
        const ExchangeResult watched = RunExchange(taps, copy, reporter, kMaxIterations, &watching);
        EXPECT_EQ(reporter.calls, plain.calls) << name;
        EXPECT_TRUE(SameBits(taps, plain.taps)) << name;
        EXPECT_FALSE(watched.abandoned);
        const int shown = CountedIterations(plain.calls);
        ASSERT_EQ(static_cast<int>(watching.iterations.size()), shown) << name;
        for (int k = 0; k < shown; ++k) {
            EXPECT_EQ(watching.iterations[static_cast<std::size_t>(k)], k);
            EXPECT_GT(watching.deviations[static_cast<std::size_t>(k)], 0.0);
        }
    }
    const DesignSettings& s = testing::Example("Hilbert 255 taps iteration limit");
    DesignSettings copy = s;
    std::vector<double> taps(255, kNaN);
    testing::RecordingReporter reporter;
    CountingWatch abandoning(2);
    const ExchangeResult abandoned = RunExchange(taps, copy, reporter, kMaxIterations, &abandoning);
    EXPECT_TRUE(abandoned.abandoned);
    EXPECT_FALSE(abandoned.designed);
    EXPECT_EQ(abandoned.iterations, 3);
    EXPECT_EQ(abandoned.deviation, abandoning.deviations.back());
    EXPECT_EQ(reporter.calls, Calls({"progress:0", "progress:1", "progress:2"}));
    EXPECT_TRUE(std::all_of(taps.begin(), taps.end(), [](double t) { return std::isnan(t); }));
}

TEST(RunExchangeTest, WorkspaceLeavesNothingToTheNextDesign) {
    const auto examples = testing::DesignExamples();
    const DesignOutcome first = RunExample(examples.front().settings);
    for (const auto& example : examples) {
        RunExample(example.settings);
    }
    EXPECT_TRUE(SameBits(RunExample(examples.front().settings).taps, first.taps));
}

struct FailureRow {
    const char* name;
    std::function<void(DesignSettings&)> change;
    const char* text;    // the failure text; "Error!" is reported without being raised
    bool progressFirst;  // the stage showed "100%" before the guard reported
};

TEST(RunExchangeTest, Failures) {
    const FailureRow rows[] = {
        {"zero-width band", [](DesignSettings& s) { s.edges[2] = s.edges[3] = 0.3; }, "R Error!",
         false},
        {"order 0", [](DesignSettings& s) { s.order = 0; }, "Invalid Entry!", false},
        {"one antisymmetric tap",
         [](DesignSettings& s) {
             s.order = 1;
             s.filterType = 3;
         },
         "Invalid Entry!", false},
        {"no band", [](DesignSettings& s) { s.bandCount = 0; }, "Invalid Entry!", false},
        {"six bands", [](DesignSettings& s) { s.bandCount = 6; }, "Invalid Entry!", false},
        {"negative density", [](DesignSettings& s) { s.gridDensity = -16; }, "Invalid Entry!",
         false},
        {"edge not a number", [](DesignSettings& s) { s.edges[1] = kNaN; }, "Invalid Entry!",
         false},
        {"antisymmetric band not raised",
         [](DesignSettings& s) {
             s.order = 31;
             s.filterType = 3;
             s.bandCount = 1;
             s.edges[0] = 0.05;
             s.edges[1] = 0.5;
         },
         "Out of memory", true},
        {"error 0 everywhere", [](DesignSettings& s) { s.desired[1] = 0; }, "S Error", true},
        {"one-point grid",
         [](DesignSettings& s) {
             s.order = 1;
             s.bandCount = 1;
             s.gridDensity = 2;
             s.edges[0] = 0.1;
             s.edges[1] = 0.4;
         },
         "S Error", true},
        // Beyond the workspace bound: refused before anything is allocated.
        {"order 100000000", [](DesignSettings& s) { s.order = 100000000; }, "Error!", false},
        {"largest order", [](DesignSettings& s) { s.order = INT_MAX; }, "Error!", false},
        {"density 2000000000", [](DesignSettings& s) { s.gridDensity = 2000000000; }, "Error!",
         false},
        {"largest order and density",
         [](DesignSettings& s) {
             s.order = INT_MAX;
             s.gridDensity = INT_MAX;
         },
         "Error!", false},
        // Above the bound on the work of one iteration: refused before anything is allocated.
        {"order 100000, one narrow band",
         [](DesignSettings& s) {
             s.order = 100000;
             s.bandCount = 1;
             s.edges[1] = 0.001;
         },
         "Error!", false},
        {"order 14000000, one narrow band",
         [](DesignSettings& s) {
             s.order = 14000000;
             s.bandCount = 1;
             s.edges[1] = 0.0000001;
         },
         "Error!", false},
        {"order 4001 at density 1000",
         [](DesignSettings& s) {
             s.order = 4001;
             s.gridDensity = 1000;
         },
         "Error!", false},
        // Values no dialog produces, refused before the exchange.
        {"weight 0", [](DesignSettings& s) { s.weights[1] = 0; }, "Invalid Entry!", false},
        {"negative weight", [](DesignSettings& s) { s.weights[0] = -1; }, "Invalid Entry!", false},
        {"weight not a number", [](DesignSettings& s) { s.weights[1] = kNaN; }, "Invalid Entry!",
         false},
        {"infinite weight", [](DesignSettings& s) { s.weights[0] = kInf; }, "Invalid Entry!",
         false},
        {"desired not a number", [](DesignSettings& s) { s.desired[1] = kNaN; }, "Invalid Entry!",
         false},
        {"infinite desired", [](DesignSettings& s) { s.desired[0] = -kInf; }, "Invalid Entry!",
         false},
        {"infinite band",
         [](DesignSettings& s) {
             s.bandCount = 1;
             s.edges[1] = kInf;
         },
         "Error!", false},
    };
    for (const FailureRow& row : rows) {
        DesignSettings s = testing::DefaultSettings(44100);
        row.change(s);
        const DesignOutcome outcome = RunExample(s);
        Calls expected;
        if (row.progressFirst) {
            expected.push_back("progress:100%");
        }
        expected.push_back(std::string("status:") + row.text);
        expected.push_back("activity:Done..");
        expected.push_back("progress:100%");
        EXPECT_EQ(outcome.calls, expected) << row.name;
        EXPECT_EQ(outcome.failure, std::string(row.text) == "Error!" ? "" : row.text) << row.name;
        EXPECT_TRUE(std::all_of(outcome.taps.begin(), outcome.taps.end(),
                                [](double t) { return std::isnan(t); }))
            << row.name << ": the output changed";
        const auto& ws = DesignWorkspace();
        EXPECT_LE(ws.gridFreq.capacity() * sizeof(double), kMaxWorkspaceBytes) << row.name;
        EXPECT_LE(ws.nodeCos.capacity() * sizeof(double), kMaxWorkspaceBytes) << row.name;
    }
}

TEST(RunExchangeTest, OutputShorterThanTheFilterIsRefused) {
    DesignSettings s = testing::DefaultSettings(44100);
    std::vector<double> taps(74, kNaN);
    testing::RecordingReporter reporter;
    RunExchange(taps, s, reporter);
    EXPECT_EQ(reporter.calls.end()[-3], "status:Error!");
    EXPECT_TRUE(std::all_of(taps.begin(), taps.end(), [](double t) { return std::isnan(t); }));
}

TEST(RunExchangeTest, ValuesOfBandsNotInUseAreNotRead) {
    DesignSettings s = testing::DefaultSettings(44100);
    s.weights[2] = 0;
    s.weights[3] = -1;
    s.desired[4] = kNaN;
    const DesignOutcome outcome = RunExample(s);
    EXPECT_EQ(outcome.calls.end()[-2], "status:OK..");
    EXPECT_TRUE(SameBits(outcome.taps, RunExample(testing::DefaultSettings(44100)).taps));
}

// The work of one iteration, G (R + 1) + (R + 1)^2, against an independent count, and the bound
// sits far above every design of the tables and the benchmarks.
TEST(RunExchangeTest, IterationDivisions) {
    EXPECT_EQ(IterationDivisions(498, 38), 498u * 39u + 39u * 39u);
    EXPECT_EQ(IterationDivisions(std::int64_t{1} << 40, INT_MAX),
              (std::uint64_t{1} << 63) - 1);  // saturated, not wrapped
    EXPECT_EQ(IterationDivisions(0, INT_MAX), std::uint64_t{1} << 62);
    EXPECT_LT(IterationDivisions(16384, 1024) * 16, kMaxIterationDivisions);  // 2047 taps
}

// The zero filter reaches max |W D| = 0.1 on this grid; a level deviation far above it is broken
// (taps -0.126, 0.198, -0.126 where 0, 0.1, 0 is right).
TEST(RunExchangeTest, LevelDeviationAboveTheZeroFilterIsBad) {
    DesignSettings s = testing::DefaultSettings(44100);
    s.order = 3;
    s.bandCount = 1;
    s.edges[1] = 0.5;
    s.desired[0] = 0.1;
    s.gridDensity = 4096;
    const DesignOutcome outcome = RunExample(s);
    EXPECT_EQ(outcome.calls.end()[-2], "status:Results may be bad.");
    EXPECT_GT(outcome.result.deviation, 0.1);
    EXPECT_TRUE(std::all_of(outcome.taps.begin(), outcome.taps.end(),
                            [](double t) { return std::isfinite(t); }));

    // 600000 points of noise-level error: the large surplus of extrema goes quickly.
    s.gridDensity = 300000;
    EXPECT_EQ(RunExample(s).calls.end()[-2], "status:Results may be bad.");
}

// A design of a few hundred milliseconds per iteration, asked to stop from another thread as long
// as it runs: it ends inside its first iteration, as "OK.." with a finite response.
TEST(RunExchangeTest, StopRequestInsideAnIteration) {
    DesignSettings s = testing::DefaultSettings(44100);
    s.order = 4001;
    s.gridDensity = 100;
    std::atomic<bool> running{true};
    std::thread stopper([&running] {
        while (running.load()) {
            stopRequested = true;
            std::this_thread::yield();
        }
    });
    const DesignOutcome outcome = RunExample(s);
    running = false;
    stopper.join();
    EXPECT_EQ(outcome.calls, Finished(0, "Stopped.."));
    EXPECT_TRUE(std::all_of(outcome.taps.begin(), outcome.taps.end(),
                            [](double t) { return std::isfinite(t); }));
}

// A large failed design gives its memory back when a small one follows.
TEST(RunExchangeTest, WorkspaceShrinksForTheNextDesign) {
    DesignSettings large = testing::DefaultSettings(44100);
    large.order = 31;
    large.filterType = 3;
    large.bandCount = 1;
    large.edges[0] = 0.05;  // not raised: the builder fails on the last point
    large.edges[1] = 0.5;
    large.gridDensity = 200000;
    EXPECT_EQ(RunExample(large).failure, "Out of memory");
    EXPECT_GT(DesignWorkspace().gridFreq.capacity(), 2000000u);
    RunExample(testing::DefaultSettings(44100));
    const auto& ws = DesignWorkspace();
    for (const auto* array :
         {&ws.gridFreq, &ws.gridDesired, &ws.gridWeight, &ws.gridError, &ws.gridCos}) {
        EXPECT_LT(array->capacity(), 100000u);
    }
    for (const auto* array :
         {&ws.foundExtrema, &ws.pruneNext, &ws.prunePrev, &ws.pruneBreaks, &ws.pruneTree}) {
        EXPECT_LT(array->capacity(), 200000u);
    }
}

// Settings from outside the dialog's limits end in a failure text or a finished design.
TEST(RunExchangeTest, HostileSettingsEndCleanly) {
    const std::vector<std::function<void(DesignSettings&)>> changes = {
        [](DesignSettings& s) { s.desired[1] = -3; },
        [](DesignSettings& s) { s.desired[1] = kNaN; },
        [](DesignSettings& s) { s.desired[0] = kInf; },
        [](DesignSettings& s) { s.weights[0] = 0; },
        [](DesignSettings& s) { s.weights[0] = s.weights[1] = 0; },
        [](DesignSettings& s) { s.weights[1] = -1; },
        [](DesignSettings& s) { s.weights[1] = kNaN; },
        [](DesignSettings& s) { s.edges[0] = -0.2; },
        [](DesignSettings& s) { s.edges[3] = 0.9; },
        [](DesignSettings& s) { s.edges[1] = 0.4; },  // bands overlap
        [](DesignSettings& s) { s.edges[0] = -kInf; },
        [](DesignSettings& s) { s.filterType = -5; },
        [](DesignSettings& s) { s.filterType = 2; },
        [](DesignSettings& s) { s.order = -75; },
        [](DesignSettings& s) { s.bandCount = INT_MIN; },
        [](DesignSettings& s) { s.gridDensity = 1; },
        [](DesignSettings& s) {
            s.order = 4;
            s.gridDensity = 1;
        },
        [](DesignSettings& s) {
            s.filterType = 2;
            s.desired[0] = 1;
            s.order = 2;
        },
    };
    const std::vector<std::string> endings = {
        "status:R Error!",      "status:Invalid Entry!", "status:Out of bound",
        "status:Out of memory", "status:CDG Error",      "status:CA Error",
        "status:CE Error",      "status:S Error",        "status:Error!"};
    for (std::size_t i = 0; i < changes.size(); ++i) {
        DesignSettings s = testing::DefaultSettings(44100);
        changes[i](s);
        const DesignOutcome outcome = RunExample(s);
        ASSERT_GE(outcome.calls.size(), 3u) << i;
        const bool finished = outcome.calls.back() == "activity:Done!";
        const bool failed =
            outcome.calls.end()[-2] == "activity:Done.." &&
            std::find(endings.begin(), endings.end(), outcome.calls.end()[-3]) != endings.end();
        EXPECT_TRUE(finished || failed) << i << ": " << outcome.calls.back();
    }
}

}  // namespace
}  // namespace zarni::design
