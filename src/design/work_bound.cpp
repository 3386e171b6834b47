#include "design/work_bound.h"

namespace zarni::design {

std::uint64_t IterationDivisions(std::int64_t gridSize, std::int32_t r) {
    constexpr std::uint64_t kSaturated = (std::uint64_t{1} << 63) - 1;
    const auto nodes = static_cast<std::uint64_t>(r < 0 ? 0 : r) + 1;
    const auto grid = static_cast<std::uint64_t>(gridSize < 0 ? 0 : gridSize);
    // nodes <= 2^31, so nodes^2 <= 2^62; grid * nodes overflows only above kSaturated / nodes.
    if (grid > (kSaturated - nodes * nodes) / nodes) {
        return kSaturated;
    }
    return grid * nodes + nodes * nodes;
}

}  // namespace zarni::design
