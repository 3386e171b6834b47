/*
 * Packs a design's settings, status text and taps into one flat byte buffer laid out by the
 * plug-in's saved-state constants. The buffer is sized once, then each value is copied to its
 * fixed offset, so the writes don't depend on their order.
 */
#include "engine/state_bytes.h"

#include <algorithm>
#include <cstring>

#include "plugin/saved_state_layout.h"

namespace zarni::web {
namespace {

constexpr std::uint8_t kPanelShown = 1;

// Little-endian, as the stream is on every platform the plug-in runs on.
template <typename T>
void PutAt(std::vector<std::uint8_t>& bytes, std::size_t offset, T value) {
    // Copying bytes allows offsets that are not aligned for T; nothing checks the range, so the
    // buffer must already reach offset + sizeof(T).
    std::memcpy(bytes.data() + offset, &value, sizeof(T));
}

}  // namespace

std::vector<std::uint8_t> StateBytes(const design::DesignSettings& settings,
                                     const std::string& status, std::span<const double> taps) {
    using namespace plugin;
    // The vector starts zeroed, so any field not written below reads as 0.
    std::vector<std::uint8_t> bytes(kStateHeadBytes + taps.size() * kStateCoefficientBytes +
                                    kStatePlotShownBytes);
    PutAt<std::int32_t>(bytes, kStateOrder.offset, settings.order);
    PutAt<std::int32_t>(bytes, kStateFilterType.offset, settings.filterType);
    PutAt<std::int32_t>(bytes, kStateBandCount.offset, settings.bandCount);
    PutAt<std::int32_t>(bytes, kStateGridDensity.offset, settings.gridDensity);
    // The first edge is not stored: edges[1] goes to slot 0, edges[2] to slot 1.
    for (std::size_t i = 1; i < design::kEdgeCount; ++i) {
        PutAt<double>(bytes, kStateEdges.At(i - 1), settings.edges[i]);
    }
    for (std::size_t b = 0; b < design::kMaxBands; ++b) {
        PutAt<double>(bytes, kStateDesired.At(b), settings.desired[b]);
        PutAt<double>(bytes, kStateWeights.At(b), settings.weights[b]);
    }
    // Holding back one byte leaves a zero after even the longest text.
    const std::size_t statusLength = std::min(status.size(), kStatusAreaBytes - 1);
    std::memcpy(bytes.data() + kStateStatusArea.offset, status.data(), statusLength);
    PutAt<std::int32_t>(bytes, kStateStatusLength.offset, static_cast<std::int32_t>(statusLength));
    PutAt<std::int32_t>(bytes, kStateCoefficientCount.offset,
                        static_cast<std::int32_t>(taps.size()));
    for (std::size_t n = 0; n < taps.size(); ++n) {
        PutAt<double>(bytes, kStateHeadBytes + n * kStateCoefficientBytes, taps[n]);
    }
    bytes.back() = kPanelShown;
    return bytes;
}

}  // namespace zarni::web
