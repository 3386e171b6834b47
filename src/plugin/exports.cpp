#include "plugin/exports.h"

#include <new>

#include "plugin/convolution_app.h"
#include "plugin/editor_factory.h"
#include "plugin/effect_name.h"
#include "plugin/plug_in.h"

namespace {

constexpr std::int32_t kEffectCode = 95;

}  // namespace

extern "C" {

void ZARNI_SLOT GetInfoEffect(char* name, std::int32_t* effectCode, void* infoRecord) noexcept {
    auto* const info = static_cast<zarni::plugin::EffectInfo*>(infoRecord);
    zarni::plugin::ModuleStarted();
    zarni::plugin::CopyEffectName(name);
    if (effectCode != nullptr) {
        *effectCode = kEffectCode;
    }
    if (info != nullptr) {
        info->first = 0;
        info->second = 1;
        info->fourth = 7;
        info->fifth = 1;
    }
}

void* ZARNI_SLOT LoadEffect(zarni::plugin::HostCallback callback, std::int32_t hostValueA,
                            std::int32_t hostValueB) noexcept {
    if (!zarni::plugin::ModuleStarted()) {
        return nullptr;
    }
    // A host is no C++ program and cannot catch: a failed construction has already released
    // what it built, and the host gets null.
    try {
        zarni::plugin::VornEffect* const effect = new zarni::plugin::PlugIn(
            callback, hostValueA, hostValueB, zarni::plugin::ModuleEditorFactory());
        return effect;
    } catch (...) {
        return nullptr;
    }
}

std::int32_t ZARNI_SLOT OpenDesignChannel(void* effect) noexcept {
    if (effect == nullptr) {
        return 0;
    }
    // Every instance this module hands out is a PlugIn.
    static_cast<zarni::plugin::PlugIn*>(static_cast<zarni::plugin::VornEffect*>(effect))
        ->OpenDesignChannel();
    return 1;
}
}
