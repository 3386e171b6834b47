#include "platform/module_state.h"

#include "platform/win32/module_instance.h"

namespace zarni::platform {
namespace {

// The module whose resources and window classes the current thread works with; null outside
// every scope.
thread_local void* currentModule = nullptr;

}  // namespace

ModuleStateScope::ModuleStateScope() : previous_(currentModule) {
    currentModule = win32::ModuleInstance();
}

ModuleStateScope::~ModuleStateScope() {
    currentModule = previous_;
}

}  // namespace zarni::platform
