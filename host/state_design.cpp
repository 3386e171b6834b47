#include "state_design.h"

#include <cstring>

namespace zarni::host {
namespace {

using namespace state_layout;

// Little-endian, as the stream is on every platform we build for.
template <typename T>
T ReadAt(std::span<const std::uint8_t> state, std::size_t offset) {
    T value{};
    std::memcpy(&value, state.data() + offset, sizeof(T));
    return value;
}

}  // namespace

std::optional<StateDesign> DecodeStateDesign(std::span<const std::uint8_t> state) {
    if (state.size() < kTapsAt + kPlotShownBytes) {
        return std::nullopt;
    }
    const auto count = ReadAt<std::int32_t>(state, kTapCountAt);
    if (count < 0 || static_cast<std::size_t>(count) >
                         (state.size() - kTapsAt - kPlotShownBytes) / sizeof(double)) {
        return std::nullopt;
    }
    StateDesign design;
    design::DesignSettings& settings = design.settings;
    settings.order = ReadAt<std::int32_t>(state, kOrderAt);
    settings.filterType = ReadAt<std::int32_t>(state, kFilterTypeAt);
    settings.bandCount = ReadAt<std::int32_t>(state, kBandCountAt);
    settings.gridDensity = ReadAt<std::int32_t>(state, kGridDensityAt);
    settings.edges[0] = 0;
    for (int i = 1; i < design::kEdgeCount; ++i) {
        settings.edges[i] = ReadAt<double>(state, kEdgesAt + sizeof(double) * (i - 1));
    }
    for (int b = 0; b < design::kMaxBands; ++b) {
        settings.desired[b] = ReadAt<double>(state, kDesiredAt + sizeof(double) * b);
        settings.weights[b] = ReadAt<double>(state, kWeightsAt + sizeof(double) * b);
    }
    design.taps.resize(static_cast<std::size_t>(count));
    for (std::size_t n = 0; n < design.taps.size(); ++n) {
        design.taps[n] = ReadAt<double>(state, kTapsAt + sizeof(double) * n);
    }
    return design;
}

}  // namespace zarni::host
