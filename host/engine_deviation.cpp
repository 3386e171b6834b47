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
    design::DesignSettings run = settings;
    std::vector<double> taps(static_cast<std::size_t>(settings.order));
    design::SilentReporter reporter;
    try {
        const design::ExchangeResult result = design::RunExchange(taps, run, reporter);
        if (!result.designed) {
            return std::nullopt;
        }
        return result.deviation;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace zarni::host
