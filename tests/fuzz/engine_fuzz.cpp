// Arbitrary settings straight into the exchange, as no dialog would give them: the run must end
// in a failure text or a result, never a fault; a result whose error is level ("OK..") must have
// taps that keep that level on the design grid, measured here independently of the engine.
//
// Input: order (2 bytes, -2 to 512), filter type (0 to 3), band count (0 to 6), grid density
// (0 to 64), one byte each; then the ten edges, five desired values and five weights, each a tag
// byte and its operand: tag % 4 = 0 the next 8 bytes as a double; 1 the next byte k as k / 510
// (an edge between 0 and 0.5) or k / 32 (a value); 2 a special value chosen by tag / 4; 3 the
// previous value of the same list plus (k + 1) / 1020 for the next byte k, so that edges rise.
// Then, both 0 where the input ends: a stop byte s (s > 0: the stop is requested when the progress
// shows iteration s - 1) and a method byte (% 3: the specified exchange, auto, the robust one).
// Settings whose grid is too large for a quick run are skipped.
//
// Oracles: "OK.." only on taps level on the design grid (the specified exchange) or on the
// user's bands with their forced zeros and bands narrower than a grid step (the robust one); a
// stopped run shows "Stopped..", never "OK..".
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "design/design_failure.h"
#include "design/design_reporter.h"
#include "design/design_settings.h"
#include "design/dialog_exchange/run_exchange.h"
#include "design/exchange_result.h"
#include "design/failure_texts.h"
#include "design/run_method.h"
#include "design/stop_request.h"
#include "design_budget.h"
#include "fuzz_bytes.h"
#include "tap_level_oracle.h"

namespace {

using zarni::design::DesignMethod;
using zarni::design::DesignSettings;
using zarni::design::ExchangeOutcome;
using zarni::design::ExchangeResult;
using zarni::fuzz::FuzzBytes;

constexpr int kOrderSpan = 515;  // orders -2 to 512
constexpr int kOrderLowest = -2;
constexpr int kTypeSpan = 4;
constexpr int kBandSpan = 7;
constexpr int kDensitySpan = 65;
constexpr double kEdgeSteps = 510.0;
constexpr double kValueSteps = 32.0;
constexpr double kRiseSteps = 1020.0;

constexpr double kSpecials[] = {
    0.0,
    -0.0,
    0.5,
    1.0,
    -1.0,
    1e-300,
    2e-300,
    std::numeric_limits<double>::denorm_min(),
    std::numeric_limits<double>::min(),
    std::numeric_limits<double>::max(),
    std::numeric_limits<double>::infinity(),
    -std::numeric_limits<double>::infinity(),
    std::numeric_limits<double>::quiet_NaN(),
    0.5 - 0x1p-54,  // the double below 0.5
    1e300,
    1e-9,
};

constexpr DesignMethod kMethods[] = {DesignMethod::kSpecified, DesignMethod::kAuto,
                                     DesignMethod::kRobust};

// Requests the stop when the progress shows the chosen iteration, as the Escape key would.
class StoppingReporter final : public zarni::design::DesignReporter {
  public:
    explicit StoppingReporter(int stopAt) : stopAt_(stopAt) {}
    void ShowStatus(std::string_view) override {}
    void ShowActivity(std::string_view) override {}
    void ShowProgress(std::string_view text) override {
        if (stopAt_ > 0 && text == std::to_string(stopAt_ - 1)) {
            zarni::design::stopRequested.store(true);
        }
    }
    void ShowPathHint(std::string_view) override {}
    bool WriteFileWanted() override { return false; }

  private:
    int stopAt_;  // 0: no stop
};

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "engine_fuzz: %s\n", what);
    std::abort();
}

double Value(FuzzBytes& in, double previous, double steps) {
    const std::uint8_t tag = in.Byte();
    switch (tag % 4) {
        case 0:
            return in.Bits();
        case 1:
            return in.Byte() / steps;
        case 2:
            return kSpecials[(tag / 4) % std::size(kSpecials)];
        default:
            return previous + (in.Byte() + 1) / kRiseSteps;
    }
}

void FillList(FuzzBytes& in, std::span<double> list, double steps) {
    double previous = 0.0;
    for (double& v : list) {
        v = Value(in, previous, steps);
        previous = v;
    }
}

DesignSettings Decode(FuzzBytes& in) {
    DesignSettings s;
    s.order = in.Word() % kOrderSpan + kOrderLowest;
    s.filterType = in.Byte() % kTypeSpan;
    s.bandCount = in.Byte() % kBandSpan;
    s.gridDensity = in.Byte() % kDensitySpan;
    FillList(in, s.edges, kEdgeSteps);
    FillList(in, s.desired, kValueSteps);
    FillList(in, s.weights, kValueSteps);
    return s;
}

void CheckResult(const DesignSettings& settings, const ExchangeResult& result,
                 std::span<const double> taps) {
    if (result.iterations < 0 || result.iterations > zarni::design::kMaxIterations) {
        Fail("iteration count outside 0 to the limit");
    }
    if (result.designed == (result.outcome == ExchangeOutcome::kFailed)) {
        Fail("outcome and designed disagree");
    }
    if (result.outcome == ExchangeOutcome::kStopped &&
        std::string_view(result.text) != zarni::design::kStoppedText) {
        Fail("a stopped run does not say so");
    }
    if ((std::string_view(result.text) == zarni::design::kLevelText) !=
        (result.outcome == ExchangeOutcome::kLevel)) {
        Fail("\"OK..\" on an outcome that is not level, or a level one without it");
    }
    if (result.outcome != ExchangeOutcome::kLevel) {
        return;
    }
    const auto breach = result.path == DesignMethod::kRobust
                            ? zarni::fuzz::RobustLevelBreach(settings, taps, result.deviation)
                            : zarni::fuzz::LevelBreach(settings, taps, result.deviation);
    if (breach) {
        std::fprintf(stderr, "engine_fuzz: \"%s\" on %s\n", result.text, breach->c_str());
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzBytes in(data, size);
    const DesignSettings settings = Decode(in);
    const int stopAt = in.Byte();
    const DesignMethod method = kMethods[in.Byte() % std::size(kMethods)];
    if (zarni::fuzz::AboveFuzzBudget(settings, method != DesignMethod::kSpecified)) {
        return 0;
    }
    DesignSettings run = settings;
    // Exactly the taps, so that a write beyond them reaches the allocator's red zone.
    std::vector<double> taps(static_cast<std::size_t>(settings.order > 0 ? settings.order : 0));
    StoppingReporter reporter(stopAt);
    try {
        const ExchangeResult result =
            zarni::design::RunMethod(taps, settings, run, method, reporter);
        CheckResult(settings, result, taps);
    } catch (const zarni::design::DesignFailure&) {
        // A failure text: the settings were refused or the design failed, as it may.
    }
    return 0;
}
