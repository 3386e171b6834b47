#include <windows.h>

#include "platform/win32/module_instance.h"

// The module's load routine only keeps its instance handle: anything that may wait on the loader
// lock (GDI+, windows) starts later, per instance.
extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID /*reserved*/) {
    if (reason == DLL_PROCESS_ATTACH) {
        zarni::platform::win32::SetModuleInstance(instance);
        DisableThreadLibraryCalls(instance);
    }
    return TRUE;
}
