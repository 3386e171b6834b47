#include "plugin/coefficient_exchange.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "plugin/element_size.h"
#include "plugin/pin_format.h"

namespace zarni::plugin {
namespace {

constexpr std::int32_t kDone = 1;

// An element count the host passed; a negative one means nothing.
std::size_t Count(std::int32_t value) {
    return static_cast<std::size_t>(std::max<std::int32_t>(value, 0));
}

// Copies up to room values of the store to the start of the buffer; returns how many.
std::size_t CopyStore(const CoefficientStore& store, void* data, std::size_t room) {
    const std::size_t k = std::min(store.size(), room);
    if (k > 0) {
        std::memcpy(data, store.data(), k * sizeof(double));
    }
    return k;
}

// Copies up to wanted elements of a staging array into the buffer, never more than it holds.
template <typename Sample>
void CopyStaging(const StagingArray<Sample>& source, void* data, std::size_t wanted) {
    if (data == nullptr || source.values == nullptr) {
        return;
    }
    std::memcpy(data, source.values.get(), std::min(wanted, source.count) * sizeof(Sample));
}

void CopyStagingForType(std::int32_t flags, const StagingBuffers& staging, void* data,
                        std::size_t wanted) {
    if ((flags & kSampleDouble) != 0) {
        CopyStaging(staging.float64, data, wanted);
    } else if ((flags & kSampleFloat32) != 0) {
        CopyStaging(staging.float32, data, wanted);
    } else if ((flags & kSampleInt16) != 0) {
        CopyStaging(staging.int16, data, wanted);
    } else if ((flags & kSampleInt32) != 0) {
        CopyStaging(staging.int32, data, wanted);
    }
}

}  // namespace

std::int32_t ExchangeCoefficients(PinDescriptor& descriptor, std::int32_t muteState,
                                  const CoefficientStore& store,
                                  const StagingBuffers& staging) noexcept {
    const std::int32_t size = ElementSize(descriptor.flags);
    if (size == 0) {
        return kDone;
    }
    // The buffer holds capacity elements, whatever length claims: nothing is written beyond.
    const std::size_t room = std::min(Count(descriptor.length), Count(descriptor.capacity));
    // The zero-fill uses the length as the host passed it, before the variable-length family
    // may change it.
    if (descriptor.data != nullptr) {
        std::memset(descriptor.data, 0, room * static_cast<std::size_t>(size));
    }
    if (muteState == kMuted) {
        return kDone;
    }
    if (descriptor.flags == kFamilyPlayBuffer) {
        if (descriptor.data != nullptr) {
            CopyStore(store, descriptor.data, room);
        }
        return kDone;
    }
    switch (descriptor.flags & kFamilyMask) {
        case kFamilyFixed:
            CopyStagingForType(descriptor.flags, staging, descriptor.data, room);
            break;
        case kFamilySingle:
            CopyStagingForType(descriptor.flags, staging, descriptor.data,
                               std::min<std::size_t>(1, Count(descriptor.capacity)));
            break;
        case kFamilyVarLen:
            if ((descriptor.flags & kSampleDouble) != 0 && descriptor.data != nullptr) {
                descriptor.length = static_cast<std::int32_t>(
                    CopyStore(store, descriptor.data, Count(descriptor.capacity)));
            }
            break;
        default:
            break;
    }
    return kDone;
}

}  // namespace zarni::plugin
