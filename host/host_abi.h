#pragma once

#include <cstddef>
#include <cstdint>

#include "abi_convention.h"
#include "platform/abi_slot_call.h"

// The binary interface as the host sees it: a module exports two functions (and may export the
// switch of its design channel), an instance is a
// pointer to a table of 26 entries followed by the host's fields, and the instance calls back
// through one function. Nothing here comes from the module's own headers.
namespace zarni::host {

enum class Slot : int {
    Destroy = 0,
    GetName,
    Start,
    Process,
    Stop,
    GetPinName,
    GetInputCount,
    GetOutputCount,
    PinQueryIn,
    PinQueryOut,
    NoOp10,
    ZeroQuery11,
    DescribePin,
    GetEditorWindow,
    ZeroQuery14,
    TrueQuery15,
    TrueQuery16,
    SaveState,
    LoadState,
    SetHostValue,
    NoOp20,
    NoOp21,
    ZeroQuery22,
    ZeroQuery23,
    ZeroQuery24,
    NoOp25,
};

inline constexpr int kSlotCount = 26;

// Arguments after the instance that each slot removes from the stack.
inline constexpr int kSlotArgumentCount[kSlotCount] = {1, 1, 0, 3, 0, 3, 0, 0, 2, 2, 3,  2, 3,
                                                       0, 1, 7, 2, 0, 0, 2, 2, 3, 3, 11, 4, 0};

// The record of one pin's buffer, shared with the instance.
struct PinRecord {
    void* data = nullptr;            // the sample buffer, or null
    std::int32_t flags = 0;          // buffer family and sample type
    std::uint8_t pinFlag = 0;        // set by the instance when it describes an output pin
    std::uint8_t hostBytes[3] = {};  // the host's; the instance never touches them
    std::int32_t length = 0;         // elements valid
    std::int32_t capacity = 0;       // most elements the buffer holds
};

// What GetInfoEffect fills; field 3 is the host's own.
struct InfoRecord {
    std::int32_t fields[5] = {};
};

// The start of every instance: the table pointer, then the fields the host reads.
struct InstanceHeader {
    void* const* table;
    void* callback;
    std::int32_t hostOwned[3];
    std::uint8_t byteFlag;
    std::int32_t hostValueA;
    std::int32_t wordAfterA;
    std::int32_t secondWordAfterA;
    std::int32_t hostValueB;
    std::int32_t wordAfterB;
    std::int32_t hostOwnedLast;
};

static_assert(sizeof(void*) != 4 || sizeof(InstanceHeader) == 48);
static_assert(sizeof(void*) != 4 || offsetof(InstanceHeader, byteFlag) == 20);
static_assert(sizeof(void*) != 4 || offsetof(InstanceHeader, hostValueB) == 36);
static_assert(sizeof(void*) != 4 || sizeof(PinRecord) == 20);
static_assert(sizeof(void*) != 4 || offsetof(PinRecord, length) == 12);
static_assert(sizeof(InfoRecord) == 20);

using Callback = std::int32_t(ZARNI_SLOT*)(void* instance, std::int32_t code, std::int32_t a,
                                           std::intptr_t b);

// Each slot's type as the host declares it: the result, then the arguments after the instance.
inline constexpr platform::ExactCall kSlotCalls[kSlotCount] = {
    platform::kSlotCall<void*, std::int32_t>,  // Destroy (delete flag)
    platform::kSlotCall<void, char*>,          // GetName
    platform::kSlotCall<void>,                 // Start
    platform::kSlotCall<std::int32_t, std::intptr_t, PinRecord**, std::intptr_t>,  // Process
    platform::kSlotCall<void>,                                                     // Stop
    platform::kSlotCall<bool, std::int32_t, std::int32_t, char*>,                  // GetPinName
    platform::kSlotCall<std::int32_t>,                                             // GetInputCount
    platform::kSlotCall<std::int32_t>,                                             // GetOutputCount
    platform::kSlotCall<std::int32_t, std::int32_t, std::int32_t>,                 // PinQueryIn
    platform::kSlotCall<std::int32_t, std::int32_t, std::int32_t>,                 // PinQueryOut
    platform::kSlotCall<void, std::int32_t, std::int32_t, std::int32_t>,           // NoOp10
    platform::kSlotCall<std::int32_t, std::int32_t, std::int32_t>,                 // ZeroQuery11
    platform::kSlotCall<std::int32_t, std::int32_t, std::int32_t, PinRecord*>,     // DescribePin
    platform::kSlotCall<void*>,                       // GetEditorWindow
    platform::kSlotCall<std::int32_t, std::int32_t>,  // ZeroQuery14
    platform::kSlotCall<std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                        std::int32_t, std::int32_t, std::int32_t>,                // TrueQuery15
    platform::kSlotCall<std::int32_t, std::int32_t, std::int32_t>,                // TrueQuery16
    platform::kSlotCall<void>,                                                    // SaveState
    platform::kSlotCall<void>,                                                    // LoadState
    platform::kSlotCall<void, std::int32_t, std::int32_t>,                        // SetHostValue
    platform::kSlotCall<void, std::int32_t, std::int32_t>,                        // NoOp20
    platform::kSlotCall<void, std::int32_t, std::int32_t, std::int32_t>,          // NoOp21
    platform::kSlotCall<std::int32_t, std::int32_t, std::int32_t, std::int32_t>,  // ZeroQuery22
    platform::kSlotCall<std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                        std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                        std::int32_t, std::int32_t>,  // ZeroQuery23
    platform::kSlotCall<std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                        std::int32_t>,  // ZeroQuery24
    platform::kSlotCall<void>,          // NoOp25
};

inline constexpr char kGetInfoEffectName[] = "GetInfoEffect";
inline constexpr char kLoadEffectName[] = "LoadEffect";
inline constexpr int kExportArgumentCount = 3;
// The exports: GetInfoEffect(name field, effect code, info record), LoadEffect(callback, a, b).
inline constexpr platform::ExactCall kGetInfoEffectCall =
    platform::kExactCall<void, char*, std::int32_t*, void*>;
inline constexpr platform::ExactCall kLoadEffectCall =
    platform::kExactCall<void*, Callback, std::int32_t, std::int32_t>;
// OpenDesignChannel(instance) → 1 when the instance's design runs now use the design channel.
inline constexpr char kOpenDesignChannelName[] = "OpenDesignChannel";
inline constexpr platform::ExactCall kOpenDesignChannelCall =
    platform::kExactCall<std::int32_t, void*>;

// Buffer families and sample types of a pin's flags.
inline constexpr std::int32_t kFamilyFixed = 0x1;
inline constexpr std::int32_t kFamilyPlayBuffer = 0x2;
inline constexpr std::int32_t kFamilySingle = 0x100;
inline constexpr std::int32_t kFamilyVarLen = 0x2000;
inline constexpr std::int32_t kSampleInt32 = 0x4;
inline constexpr std::int32_t kSampleInt16 = 0x8;
inline constexpr std::int32_t kSampleFloat32 = 0x20;
inline constexpr std::int32_t kSampleDouble = 0x40;

// Request codes the host serves.
inline constexpr std::int32_t kCodeSetInputPin = 6;
inline constexpr std::int32_t kCodeSetOutputPin = 7;
inline constexpr std::int32_t kCodeGetPin = 9;
inline constexpr std::int32_t kCodeQuery = 11;
inline constexpr std::int32_t kCodeWriteState = 13;
inline constexpr std::int32_t kCodeReadState = 14;
inline constexpr std::int32_t kCodeInputCount = 129;
inline constexpr std::int32_t kCodeOutputCount = 130;
inline constexpr std::int32_t kCodeBeginUpdate = 131;
inline constexpr std::int32_t kCodeEndUpdate = 132;

// The design channel, which an instance uses only once the host opened it through
// OpenDesignChannel: the method a design run asks for (answered 1 + kMethod..., 0 when the host
// does not know the code), the result record it sends after the exchange and the reason the
// coefficient file was not written (a = the platform::WriteFault, b = the system's error
// number), both only
// to a host that answered.
inline constexpr std::int32_t kCodeDesignMethod = 0x5A01;
inline constexpr std::int32_t kCodeDesignResult = 0x5A02;
inline constexpr std::int32_t kCodeFileFailure = 0x5A03;

inline constexpr std::int32_t kMethodAuto = 0;       // specified, robust where it fails
inline constexpr std::int32_t kMethodSpecified = 1;  // the dialog engine's exchange alone
inline constexpr std::int32_t kMethodRobust = 2;     // the robust exchange alone

// How the exchange ended, in the record.
inline constexpr std::int32_t kOutcomeLevel = 0;
inline constexpr std::int32_t kOutcomeStopped = 1;
inline constexpr std::int32_t kOutcomeIterationLimit = 2;
inline constexpr std::int32_t kOutcomeBroken = 3;
inline constexpr std::int32_t kOutcomeFailed = 4;

// The path that designed the taps, in the record.
inline constexpr std::int32_t kPathSpecified = 1;
inline constexpr std::int32_t kPathRobust = 2;

// The record of code kCodeDesignResult, little-endian; the host copies it during the call.
struct DesignResultRecord {
    std::int32_t size = 0;        // 32
    std::int32_t designed = 0;    // 1: the taps were designed (also stopped or at the limit)
    std::int32_t iterations = 0;  // exchange iterations of the path that designed the taps
    std::int32_t outcome = 0;     // kOutcome...
    double deviation = 0;         // |delta| of that path
    std::int32_t path = 0;        // kPath...
    std::int32_t fellBack = 0;    // 1: the robust path ran after the specified one failed
};

static_assert(sizeof(DesignResultRecord) == 32);
static_assert(offsetof(DesignResultRecord, deviation) == 16);
static_assert(offsetof(DesignResultRecord, path) == 24);

}  // namespace zarni::host
