#include "design_examples.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "design/design_failure.h"
#include "design/dialog_exchange/run_exchange.h"
#include "recording_reporter.h"

namespace zarni::design::testing {

namespace {

DesignSettings Settings(int order, int filterType, std::vector<double> edges,
                        std::vector<double> desired, std::vector<double> weights,
                        int gridDensity = 16) {
    DesignSettings s;
    s.order = order;
    s.filterType = filterType;
    s.bandCount = static_cast<int>(edges.size() / 2);
    s.gridDensity = gridDensity;
    std::copy(edges.begin(), edges.end(), s.edges);
    std::copy(desired.begin(), desired.end(), s.desired);
    std::copy(weights.begin(), weights.end(), s.weights);
    return s;
}

}  // namespace

DesignSettings DefaultSettings(double sampleRate) {
    return Settings(75, 1, {0, 5000 / sampleRate, 9000 / sampleRate, 0.5}, {0, 1, 1, 1, 1},
                    {1, 1, 1, 1, 1});
}

std::vector<DesignExample> DesignExamples() {
    const std::vector<double> hilbertEdges = {0, 0.02, 0.05, 0.45, 0.48, 0.5};
    return {
        {"default 44100 Hz", DefaultSettings(44100)},
        {"low-pass 48000 Hz 101 taps",
         Settings(101, 1, {0, 3250 / 48000.0, 6000 / 48000.0, 0.5}, {1, 0}, {1, 1})},
        {"low-pass even 50 taps", Settings(50, 1, {0, 0.2, 0.25, 0.5}, {1, 0}, {1, 1})},
        {"band-pass 61 taps",
         Settings(61, 1, {0, 0.1, 0.15, 0.3, 0.35, 0.5}, {0, 1, 0}, {10, 1, 10})},
        {"band-stop even 40 taps five bands",
         Settings(40, 1, {0, 0.05, 0.1, 0.15, 0.2, 0.25, 0.3, 0.35, 0.4, 0.5}, {1, 0, 1, 0, 1},
                  {1, 1, 1, 1, 1}, 20)},
        {"differentiator 32 taps", Settings(32, 2, {0, 0.5}, {1}, {1})},
        {"differentiator 31 taps with stop band",
         Settings(31, 2, {0, 0.3, 0.35, 0.5}, {1, 0}, {1, 1})},
        {"Hilbert 63 taps", Settings(63, 3, hilbertEdges, {0, 1, 0}, {1, 1, 1})},
        {"Hilbert even 64 taps", Settings(64, 3, hilbertEdges, {0, 1, 0}, {1, 1, 1})},
        {"Hilbert one band 31 taps", Settings(31, 3, {0, 0.5}, {1}, {1})},
        {"Hilbert 255 taps iteration limit", Settings(255, 3, hilbertEdges, {0, 1, 0}, {1, 1, 1})},
        {"low-pass 3 taps", Settings(3, 1, {0, 0.1, 0.4, 0.5}, {1, 0}, {1, 1}, 4)},
    };
}

const DesignSettings& Example(std::string_view name) {
    static const std::vector<DesignExample> examples = DesignExamples();
    const auto found = std::find_if(examples.begin(), examples.end(),
                                    [name](const DesignExample& e) { return e.name == name; });
    if (found == examples.end()) {
        std::abort();
    }
    return found->settings;
}

DesignOutcome RunExample(const DesignSettings& settings) {
    DesignSettings copy = settings;
    RecordingReporter reporter;
    DesignOutcome outcome;
    // Orders beyond any workspace get a shorter output; the engine refuses them before it writes.
    constexpr int kLongestOutput = 1 << 20;
    outcome.taps.assign(static_cast<std::size_t>(std::clamp(copy.order, 0, kLongestOutput)),
                        std::numeric_limits<double>::quiet_NaN());
    try {
        outcome.result = RunExchange(outcome.taps, copy, reporter);
    } catch (const DesignFailure& failure) {
        outcome.failure = failure.text();
    }
    outcome.calls = reporter.calls;
    return outcome;
}

}  // namespace zarni::design::testing
