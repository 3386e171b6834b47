#include <windows.h>

#include <array>

#include "platform/loader.h"

namespace zarni::platform {

const char* ModuleFileName() {
    return "zarni.dll";
}

std::string ProgramFolder() {
    std::array<char, MAX_PATH> path{};
    const DWORD length = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0 || length >= path.size()) {
        return {};
    }
    const std::string file(path.data(), length);
    return file.substr(0, file.find_last_of("\\/"));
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
