#pragma once

#include <cstdint>

#include "abi_convention.h"
#include "plugin/effect_info.h"
#include "plugin/host_callback.h"
#include "plugin/vorn_effect.h"

// The module's two entry points, with plain C names and plain C types, so that a host calls
// them through their own types.
extern "C" {

// Describes the effect without an instance: its name, EffectCode 95 and the EffectInfo values
// into the EffectInfo record at info.
ZARNI_EXPORT void ZARNI_SLOT GetInfoEffect(char* name, std::int32_t* effectCode,
                                           void* info) noexcept;

// Creates one instance, the VornEffect the host calls through; null when it cannot be built,
// after taking apart what was built.
ZARNI_EXPORT void* ZARNI_SLOT LoadEffect(zarni::plugin::HostCallback callback,
                                         std::int32_t hostValueA, std::int32_t hostValueB) noexcept;
}
