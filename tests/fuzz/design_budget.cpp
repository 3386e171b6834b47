#include "design_budget.h"

#include <cstdint>

#include "design/work_bound.h"
#include "tap_level_oracle.h"

namespace zarni::fuzz {
namespace {

// Divisions per iteration, G (R + 1) + (R + 1)^2. A design may run all 50 iterations: at 2^23
// one took 35 s under the sanitizers (a band 7430 wide), beyond the fuzz run's 20 s limit; at
// 2^21 the slowest is about 10 s. The largest design of 512 taps at density 64 takes about 2^22.
constexpr std::uint64_t kMostDivisions = std::uint64_t{1} << 21;
// A run that goes on to the robust exchange: at 2^20 a 511-tap design through auto ran for 70 s
// of one thread's time under the sanitizers.
constexpr std::uint64_t kMostRobustDivisions = std::uint64_t{1} << 19;

}  // namespace

bool AboveFuzzBudget(const design::DesignSettings& settings, bool robust) {
    const auto shape = DesignGridShape(settings);
    if (!shape) {
        return false;
    }
    const auto nodes = static_cast<std::uint64_t>(shape->r) + 1;
    const std::uint64_t divisions =
        static_cast<std::uint64_t>(shape->points) * nodes + nodes * nodes;
    return divisions > (robust ? kMostRobustDivisions : kMostDivisions) &&
           divisions <= design::kMaxIterationDivisions;
}

}  // namespace zarni::fuzz
