#include <dlfcn.h>

#include "platform/loader.h"

namespace zarni::platform {

const char* ModuleFileName() {
    return "libzarni.so";
}

std::unique_ptr<LoadedModule> LoadedModule::Open(const std::string& path, std::string& error) {
    // A path, never a name for the library search: "libzarni.so" means the file here.
    const std::string file = path.find('/') == std::string::npos ? "./" + path : path;
    void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* reason = dlerror();
        error = reason != nullptr ? reason : "cannot load " + path;
        return nullptr;
    }
    return std::unique_ptr<LoadedModule>(new LoadedModule(handle));
}

LoadedModule::~LoadedModule() {
    dlclose(handle_);
}

void* LoadedModule::Symbol(const char* name) const {
    return dlsym(handle_, name);
}

}  // namespace zarni::platform
