#include "design/dialog_exchange/workspace.h"

#include <new>

namespace zarni::design {

namespace {

constexpr std::uint64_t kGridArrays = 5;  // gridFreq, gridDesired, gridWeight, gridError, gridCos
constexpr std::uint64_t kNodeArrays = 5;  // nodeCos, baryWeight, nodeValue, tapSample, tapSeries
// foundExtrema, pruneNext, prunePrev, pruneBreaks and the two halves of pruneTree.
constexpr std::uint64_t kGridIndexArrays = 6;

static_assert(kMaxWorkspaceBytes / sizeof(double) < std::uint64_t{1} << 31,
              "grid indices are 32-bit");

// Empties the array; its storage goes back when it is far above `needed` elements.
template <typename T>
void Empty(std::vector<T>& array, std::size_t needed) {
    array.clear();
    const std::size_t capacity = array.capacity();
    if (capacity > kKeptFactor * needed && capacity * sizeof(T) > kKeptBytes) {
        std::vector<T>().swap(array);
    }
}

}  // namespace

std::uint64_t WorkspaceBytes(std::int64_t gridSize, std::int32_t r) {
    // G from DeriveCase stays below 2^43 and R below 2^31, so this cannot overflow.
    const auto grid = static_cast<std::uint64_t>(gridSize);
    const auto nodes = static_cast<std::uint64_t>(r) + 1;
    return grid * (kGridArrays * sizeof(double) + kGridIndexArrays * sizeof(std::int32_t)) +
           nodes * (kNodeArrays * sizeof(double) + sizeof(std::int32_t));
}

void Workspace::Prepare(std::int64_t gridSize, std::int32_t r) {
    if (gridSize <= 0 || r <= 0 || gridSize > (std::int64_t{1} << 40) ||
        WorkspaceBytes(gridSize, r) > kMaxWorkspaceBytes) {
        throw std::bad_alloc();
    }
    const auto grid = static_cast<std::size_t>(gridSize);
    const auto nodes = static_cast<std::size_t>(r) + 1;
    for (auto* array : {&gridFreq, &gridDesired, &gridWeight, &gridError, &gridCos}) {
        Empty(*array, grid);
    }
    for (auto* array : {&nodeCos, &baryWeight, &nodeValue, &tapSample, &tapSeries}) {
        Empty(*array, nodes);
    }
    Empty(extremal, nodes);
    for (auto* array : {&foundExtrema, &pruneNext, &prunePrev, &pruneBreaks}) {
        Empty(*array, grid);
    }
    Empty(pruneTree, 2 * grid);
    deviation = 0.0;

    for (auto* array : {&gridFreq, &gridDesired, &gridWeight, &gridError, &gridCos}) {
        array->resize(grid, 0.0);
    }
    for (auto* array : {&nodeCos, &baryWeight, &nodeValue, &tapSample, &tapSeries}) {
        array->resize(nodes, 0.0);
    }
    extremal.resize(nodes, 0);
    foundExtrema.reserve(grid);
    for (auto* array : {&pruneNext, &prunePrev, &pruneBreaks}) {
        array->resize(grid, 0);
    }
    pruneTree.resize(2 * grid, 0);
}

Workspace& DesignWorkspace() {
    static Workspace workspace;
    return workspace;
}

}  // namespace zarni::design
