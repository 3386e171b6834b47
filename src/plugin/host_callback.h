#pragma once

#include <cstdint>

#include "abi_convention.h"

namespace zarni::plugin {

class VornEffect;

// The host's function through which an instance asks it for something. Declared in the plain
// types a host declares it with, so that the call goes through the function's own type.
using HostCallback = std::int32_t(ZARNI_SLOT*)(void* instance, std::int32_t code, std::int32_t a,
                                               std::intptr_t b);

// Every request code the instance sends.
inline constexpr std::int32_t HostCodeForwardA = 2;
inline constexpr std::int32_t HostCodeForwardB = 3;
inline constexpr std::int32_t HostCodeSetInputPin = 6;
inline constexpr std::int32_t HostCodeSetOutputPin = 7;
inline constexpr std::int32_t HostCodeGetPin = 9;
inline constexpr std::int32_t HostCodeQuery = 11;
inline constexpr std::int32_t HostCodeWriteState = 13;
inline constexpr std::int32_t HostCodeReadState = 14;
inline constexpr std::int32_t HostCodeModal = 128;
inline constexpr std::int32_t HostCodeInputCount = 129;
inline constexpr std::int32_t HostCodeOutputCount = 130;
inline constexpr std::int32_t HostCodeBeginUpdate = 131;
inline constexpr std::int32_t HostCodeEndUpdate = 132;
// The design channel, sent only to a host that opened it through the module's OpenDesignChannel
// export; any other host sees none of these codes.
// a = 0, b = null; answers 0 (code unknown) or 1 + the DesignMethod the host asks for.
inline constexpr std::int32_t HostCodeDesignMethod = 0x5A01;
// a = the record's size, b = the record (valid during the call only); the answer is ignored.
// Sent only after a non-zero answer to the method query of the same run.
inline constexpr std::int32_t HostCodeDesignResult = 0x5A02;
// The coefficient file could not be written: a = the platform::WriteFault, b = the system's
// error number; the answer is ignored. As the result record, only after a non-zero answer.
inline constexpr std::int32_t HostCodeFileFailure = 0x5A03;

// Arguments of HostCodeQuery.
inline constexpr std::int32_t kQueryPlayBufferLength = 0;
inline constexpr std::int32_t kQuerySampleRate = 1;
inline constexpr std::intptr_t kQueryArgument = 1;

}  // namespace zarni::plugin
