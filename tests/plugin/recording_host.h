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
            default:
                return 0;
        }
    }
};

}  // namespace zarni::plugin::testing_support
