#include "engine_deviation.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <iterator>
#include <string_view>
#include <vector>

#include "design/design_reporter.h"
#include "design/run_exchange.h"
#include "design/workspace.h"

namespace zarni::host {
namespace {

// The figures need only whether the exchange designed the taps, which it returns.
class SilentReporter : public design::DesignReporter {
  public:
    void ShowStatus(std::string_view) override {}
    void ShowActivity(std::string_view) override {}
    void ShowProgress(std::string_view) override {}
    void ShowPathHint(std::string_view) override {}
    bool WriteFileWanted() override { return false; }
};

}  // namespace

std::optional<double> EngineDeviation(const design::DesignSettings& settings) {
    if (settings.order < 1) {
        return std::nullopt;
    }
    // The run's own copy of the edges, as the design run makes it: the grid may raise the first.
    double edges[design::kEdgeCount];
    std::copy(std::begin(settings.edges), std::end(settings.edges), edges);
    std::vector<double> taps(static_cast<std::size_t>(settings.order));
    SilentReporter reporter;
    try {
        if (!design::RunExchange(taps, settings.order, settings.bandCount, edges, settings.desired,
                                 settings.weights, settings.filterType, reporter,
                                 settings.gridDensity)) {
            return std::nullopt;
        }
    } catch (const std::exception&) {
        return std::nullopt;
    }
    return std::fabs(design::DesignWorkspace().deviation);
}

}  // namespace zarni::host
