#pragma once

#include <cstdint>
#include <vector>

#include "plugin/host_callback.h"
#include "plugin/vorn_effect.h"

namespace zarni::plugin::testing_support {

struct HostRequest {
    std::int32_t code;
    std::int32_t a;
    std::intptr_t b;
    bool operator==(const HostRequest&) const = default;
};

// A host callback that records every request and answers from fixed values.
struct RecordingHost {
    static inline std::vector<HostRequest> requests;
    static inline std::int32_t playBufferLength = 256;
    static constexpr std::int32_t kSampleRate = 48000;
    static constexpr std::int32_t kInputCount = 3;
    static constexpr std::int32_t kOutputCount = 4;
    static constexpr std::int32_t kForwardAAnswer = 22;
    static constexpr std::int32_t kForwardBAnswer = 33;
    // The answer to the design channel's method query; 0 as from a host that does not know it.
    static inline std::int32_t methodAnswer = 0;
    // The bytes of the last result record, copied while the pointer is valid.
    static inline std::vector<std::uint8_t> lastRecord;

    static std::int32_t ZARNI_SLOT Serve(void*, std::int32_t code, std::int32_t a,
                                         std::intptr_t b) {
        requests.push_back({code, a, b});
        switch (code) {
            case HostCodeQuery:
                return a == kQueryPlayBufferLength ? playBufferLength : kSampleRate;
            case HostCodeInputCount:
                return kInputCount;
            case HostCodeOutputCount:
                return kOutputCount;
            case HostCodeForwardA:
                return kForwardAAnswer;
            case HostCodeForwardB:
                return kForwardBAnswer;
            case HostCodeDesignMethod:
                return methodAnswer;
            case HostCodeDesignResult: {
                const auto* bytes = reinterpret_cast<const std::uint8_t*>(b);
                lastRecord.assign(bytes, bytes + a);
                return 0;
            }
            default:
                return 0;
        }
    }
};

}  // namespace zarni::plugin::testing_support
