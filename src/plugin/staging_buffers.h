#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "plugin/coefficient_store.h"

namespace zarni::plugin {

// One owned source array of the fixed and single-element exchange; null until created.
template <typename Sample>
struct StagingArray {
    std::unique_ptr<Sample[]> values;  // null, or count elements
    std::size_t count = 0;             // elements in values

    void Release() noexcept {
        values.reset();
        count = 0;
    }
};

// The per-sample-type sources of the fixed and single-element families. Only the 64-bit one is
// ever created, and it holds zeros: the instance converts its coefficients to no other type.
struct StagingBuffers {
    StagingArray<double> float64;
    StagingArray<float> float32;
    StagingArray<std::int32_t> int32;
    StagingArray<std::int16_t> int16;
};

// Most values the set-up stages or reserves, far above any host's play buffer. The staged values
// are zeros and the exchange zero-fills every block before it copies, so a longer play buffer
// gets the same bytes from a capped buffer; the cap only keeps a wild host-reported length from
// making every instance claim memory a 32-bit host does not have.
inline constexpr std::int32_t kMaxStagedValues = 65536;

// Prepares the exchange for a length mode. In play-buffer mode with playBufferLength n the old
// buffers go, the store gets room for n values (contents unchanged) and the 64-bit buffer is n
// zeros; other modes change nothing. A negative n counts as 0, one above kMaxStagedValues as that
// many. Throws if memory runs out.
void SetUpStaging(std::int32_t lengthMode, std::int32_t playBufferLength, StagingBuffers& staging,
                  CoefficientStore& store);

}  // namespace zarni::plugin
