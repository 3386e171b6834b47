#include "platform/module_state.h"

namespace zarni::platform {

// Headless windows need no framework state: the module's resources are linked in.
ModuleStateScope::ModuleStateScope() = default;
ModuleStateScope::~ModuleStateScope() = default;

}  // namespace zarni::platform
