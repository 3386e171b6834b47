#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "design/exchange_result.h"

namespace zarni::plugin {

// The record a design run hands a host that knows the design channel: 32 bytes, little-endian.
inline constexpr std::size_t kDesignResultBytes = 32;
using DesignResultRecord = std::array<std::uint8_t, kDesignResultBytes>;

// Byte offsets of the record's fields.
inline constexpr std::size_t kResultSizeAt = 0;        // int32, kDesignResultBytes
inline constexpr std::size_t kResultDesignedAt = 4;    // int32, 1 when the taps were designed
inline constexpr std::size_t kResultIterationsAt = 8;  // int32, exchange iterations
inline constexpr std::size_t kResultOutcomeAt = 12;    // int32, ExchangeOutcome
inline constexpr std::size_t kResultDeviationAt = 16;  // double, |delta|
inline constexpr std::size_t kResultPathAt = 24;       // int32, 1 specified, 2 robust
inline constexpr std::size_t kResultFellBackAt = 28;   // int32, 1 when the robust path took over

// The answers of HostCodeDesignMethod: 0 from a host that does not know the code, else this
// offset plus the DesignMethod it asks for.
inline constexpr std::int32_t kMethodAnswerUnknown = 0;
inline constexpr std::int32_t kMethodAnswerOffset = 1;

// The method a host's answer asks for; an unknown answer leaves it to the run.
design::DesignMethod MethodOfAnswer(std::int32_t answer);

DesignResultRecord EncodeDesignResult(const design::ExchangeResult& result);

}  // namespace zarni::plugin
