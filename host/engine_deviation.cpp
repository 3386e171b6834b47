#include "engine_deviation.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <iterator>
#include <vector>

#include "design/run_exchange.h"
#include "design/silent_reporter.h"
#include "design/workspace.h"

namespace zarni::host {

std::optional<double> EngineDeviation(const design::DesignSettings& settings) {
    if (settings.order < 1) {
        return std::nullopt;
    }
    // The run's own copy of the edges, as the design run makes it: the grid may raise the first.
    double edges[design::kEdgeCount];
    std::copy(std::begin(settings.edges), std::end(settings.edges), edges);
    std::vector<double> taps(static_cast<std::size_t>(settings.order));
    design::SilentReporter reporter;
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
