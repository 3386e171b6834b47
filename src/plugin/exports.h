#pragma once

#include <cstdint>

#include "abi_convention.h"
#include "plugin/effect_info.h"
#include "plugin/host_callback.h"
#include "plugin/vorn_effect.h"

// The module's entry points, with plain C names and plain C types, so that a host calls them
// through their own types.
extern "C" {

// Describes the effect without an instance: its name, EffectCode 95 and the EffectInfo values
// into the EffectInfo record at info.
ZARNI_EXPORT void ZARNI_SLOT GetInfoEffect(char* name, std::int32_t* effectCode,
                                           void* info) noexcept;

// Creates one instance, the VornEffect the host calls through; null when it cannot be built,
// after taking apart what was built.
ZARNI_EXPORT void* ZARNI_SLOT LoadEffect(zarni::plugin::HostCallback callback,
                                         std::int32_t hostValueA, std::int32_t hostValueB) noexcept;

// Switches the design channel on for one instance that LoadEffect made: its design runs then ask
// the host for the exchange to use and hand it their result (HostCodeDesignMethod and the codes
// after it). An instance whose host never calls this sends only the interface's own requests.
// 1 when switched on, 0 for a null instance.
ZARNI_EXPORT std::int32_t ZARNI_SLOT OpenDesignChannel(void* effect) noexcept;
}
