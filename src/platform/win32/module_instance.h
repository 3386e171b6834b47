#pragma once

#include "platform/win32/windows_api.h"

namespace zarni::platform::win32 {

// The instance handle of the module this code is linked into: the one DllMain received in the
// DLL, the program's own elsewhere. Resources and window classes are found through it.
HINSTANCE ModuleInstance();

// Called by the module's load routine with the handle the loader gave it.
void SetModuleInstance(HINSTANCE instance);

}  // namespace zarni::platform::win32
