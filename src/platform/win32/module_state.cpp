#include "platform/module_state.h"

namespace zarni::platform {

// The module's resources and window classes are found through its own instance handle.
ModuleStateScope::ModuleStateScope() = default;
ModuleStateScope::~ModuleStateScope() = default;

}  // namespace zarni::platform
