#include <windows.h>

#include "platform/loader.h"

namespace zarni::platform {

const char* ModuleFileName() {
    return "zarni.dll";
}

std::unique_ptr<LoadedModule> LoadedModule::Open(const std::string& path, std::string& error) {
    HMODULE handle = LoadLibraryA(path.c_str());
    if (handle == nullptr) {
        error = "cannot load " + path + " (error " + std::to_string(GetLastError()) + ")";
        return nullptr;
    }
    return std::unique_ptr<LoadedModule>(new LoadedModule(reinterpret_cast<void*>(handle)));
}

LoadedModule::~LoadedModule() {
    FreeLibrary(reinterpret_cast<HMODULE>(handle_));
}

void* LoadedModule::Symbol(const char* name) const {
    return reinterpret_cast<void*>(GetProcAddress(reinterpret_cast<HMODULE>(handle_), name));
}

}  // namespace zarni::platform
