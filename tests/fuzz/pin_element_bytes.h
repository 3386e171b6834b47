#pragma once

#include <cstddef>
#include <cstdint>

#include "host_abi.h"

namespace zarni::fuzz {

// Bytes per element of a pin format, worked out from the format's definition; 0 for a format
// that names no sample type the host knows.
inline std::size_t ElementBytes(std::int32_t flags) {
    const std::int32_t family = flags & 0x2103;
    if (family == host::kFamilyPlayBuffer) {
        return 8;
    }
    if (family != host::kFamilyFixed && family != host::kFamilySingle &&
        family != host::kFamilyVarLen) {
        return 0;
    }
    switch (flags & 0xFC) {
        case host::kSampleInt32:
        case host::kSampleFloat32:
            return 4;
        case host::kSampleInt16:
            return 2;
        case host::kSampleDouble:
            return 8;
        default:
            return 0;
    }
}

}  // namespace zarni::fuzz
