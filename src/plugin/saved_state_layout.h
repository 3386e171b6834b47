#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "design/design_settings.h"

namespace zarni::plugin {

// One field of the saved state: count elements of elementSize bytes from offset on. Each element
// goes to the host as its own request.
struct StateField {
    std::size_t offset = 0;       // bytes from the stream's start
    std::size_t elementSize = 0;  // bytes
    std::size_t count = 1;

    constexpr std::size_t At(std::size_t element) const { return offset + elementSize * element; }
    constexpr std::size_t End() const { return At(count); }
};

// The field right after previous.
constexpr StateField After(const StateField& previous, std::size_t elementSize,
                           std::size_t count = 1) {
    return {previous.End(), elementSize, count};
}

inline constexpr std::size_t kStateInt32Bytes = 4;
inline constexpr std::size_t kStateDoubleBytes = 8;
// The fixed areas of the path and the status text, each ending in a zero byte.
inline constexpr std::size_t kPathAreaBytes = 1024;
inline constexpr std::size_t kStatusAreaBytes = 256;

// The stream's fixed head, field after field. Integers are signed 32-bit, values doubles, both
// little-endian.
inline constexpr StateField kStateMute{0, kStateInt32Bytes};  // "mute" box: 1 ticked, 0 not
inline constexpr StateField kStateOrder = After(kStateMute, kStateInt32Bytes);
inline constexpr StateField kStateFilterType = After(kStateOrder, kStateInt32Bytes);
inline constexpr StateField kStateBandCount = After(kStateFilterType, kStateInt32Bytes);
inline constexpr StateField kStateGridDensity = After(kStateBandCount, kStateInt32Bytes);
// edges[1] to edges[9]: edges[0] is not stored.
inline constexpr StateField kStateEdges =
    After(kStateGridDensity, kStateDoubleBytes, design::kEdgeCount - 1);
inline constexpr StateField kStateDesired =
    After(kStateEdges, kStateDoubleBytes, design::kMaxBands);
inline constexpr StateField kStateWeights =
    After(kStateDesired, kStateDoubleBytes, design::kMaxBands);
inline constexpr StateField kStateWriteFile = After(kStateWeights, kStateInt32Bytes);  // 1 ticked
inline constexpr StateField kStatePathLength = After(kStateWriteFile, kStateInt32Bytes);
inline constexpr StateField kStatePathArea = After(kStatePathLength, kPathAreaBytes);
inline constexpr StateField kStateStatusLength = After(kStatePathArea, kStateInt32Bytes);
inline constexpr StateField kStateStatusArea = After(kStateStatusLength, kStatusAreaBytes);
inline constexpr StateField kStateCoefficientCount = After(kStateStatusArea, kStateInt32Bytes);

// The head in stream order. The count's coefficients follow it, 8 bytes each (written one by one,
// read in one request), and then the plot panel's byte.
inline constexpr std::array kStateHead = {
    kStateMute,     kStateOrder,        kStateFilterType, kStateBandCount,        kStateGridDensity,
    kStateEdges,    kStateDesired,      kStateWeights,    kStateWriteFile,        kStatePathLength,
    kStatePathArea, kStateStatusLength, kStateStatusArea, kStateCoefficientCount,
};
inline constexpr std::size_t kStateHeadBytes = kStateCoefficientCount.End();
inline constexpr std::size_t kStateCoefficientBytes = 8;
inline constexpr std::size_t kStatePlotShownBytes = 1;

// The head lists every field once, in order, without gaps.
constexpr bool StateHeadIsContiguous() {
    std::size_t at = 0;
    for (const StateField& field : kStateHead) {
        if (field.offset != at) {
            return false;
        }
        at = field.End();
    }
    return at == kStateHeadBytes;
}
static_assert(StateHeadIsContiguous());

// The offsets a host reads the stream at.
static_assert(kStateEdges.offset == 20 && kStateDesired.offset == 92 &&
              kStateWeights.offset == 132 && kStateWriteFile.offset == 172 &&
              kStatePathArea.offset == 180 && kStateStatusArea.offset == 1208 &&
              kStateCoefficientCount.offset == 1464 && kStateHeadBytes == 1468);

}  // namespace zarni::plugin
