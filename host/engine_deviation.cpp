#include "engine_deviation.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "design/design_reporter.h"
#include "design/run_exchange.h"
#include "design/workspace.h"

namespace zarni::host {
namespace {

// Keeps only the status: whether the exchange finished.
class StatusReporter : public design::DesignReporter {
  public:
    void ShowStatus(std::string_view text) override { status.assign(text); }
    void ShowActivity(std::string_view) override {}
    void ShowProgress(std::string_view) override {}
    void ShowPathHint(std::string_view) override {}
    bool WriteFileWanted() override { return false; }

    std::string status;
};

constexpr std::string_view kFinishedText = "OK..";
constexpr std::string_view kMayBeBadText = "Results may be bad.";

}  // namespace

std::optional<double> EngineDeviation(const design::DesignSettings& settings) {
    if (settings.order < 1) {
        return std::nullopt;
    }
    // The run's own copies, as the design run makes them: the grid may raise the first edge.
    double edges[design::kEdgeCount];
    double desired[design::kMaxBands];
    double weights[design::kMaxBands];
    std::copy(std::begin(settings.edges), std::end(settings.edges), edges);
    std::copy(std::begin(settings.desired), std::end(settings.desired), desired);
    std::copy(std::begin(settings.weights), std::end(settings.weights), weights);
    std::vector<double> taps(static_cast<std::size_t>(settings.order));
    StatusReporter reporter;
    try {
        design::RunExchange(taps, settings.order, settings.bandCount, edges, desired, weights,
                            settings.filterType, reporter, settings.gridDensity);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    if (reporter.status != kFinishedText && reporter.status != kMayBeBadText) {
        return std::nullopt;
    }
    return std::fabs(design::DesignWorkspace().deviation);
}

}  // namespace zarni::host
