#include <dlfcn.h>
#include <unistd.h>

#include <array>

#include "platform/loader.h"

namespace zarni::platform {

const char* ModuleFileName() {
    return "libzarni.so";
}

std::string ProgramFolder() {
    // The kernel's link to the program's file, since a program started through PATH has no
    // folder in its argv[0].
    std::array<char, 4096> path{};
    const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= path.size()) {
        return {};
    }
    const std::string file(path.data(), static_cast<std::size_t>(length));
    return file.substr(0, file.find_last_of('/'));
}

std::unique_ptr<LoadedModule> LoadedModule::Open(const std::string& path, std::string& error) {
    // A path, never a name for the library search: "libzarni.so" means the file here.
    const std::string file = path.find('/') == std::string::npos ? "./" + path : path;
    // Kept mapped after the last close: the drawing libraries it pulled in hold their caches for
    // the life of the process, and unmapping them would leave those caches unreachable.
    void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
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
