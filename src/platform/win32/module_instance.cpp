#include "platform/win32/module_instance.h"

// The linker's symbol at the base of the image this code ends up in.
extern "C" IMAGE_DOS_HEADER __ImageBase;

namespace zarni::platform::win32 {
namespace {

HINSTANCE capturedInstance = nullptr;

}  // namespace

HINSTANCE ModuleInstance() {
    if (capturedInstance != nullptr) {
        return capturedInstance;
    }
    return reinterpret_cast<HINSTANCE>(&__ImageBase);
}

void SetModuleInstance(HINSTANCE instance) {
    capturedInstance = instance;
}

}  // namespace zarni::platform::win32
