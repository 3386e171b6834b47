#pragma once

#include <memory>
#include <string>

namespace zarni::platform {

// The file name the module has on this platform.
const char* ModuleFileName();

// The folder that holds the running program's file, wherever it was started from; empty when
// the system cannot tell.
std::string ProgramFolder();

// A module loaded into this process by the platform's own loader.
class LoadedModule {
  public:
    // Null on failure, with the loader's reason in error.
    static std::unique_ptr<LoadedModule> Open(const std::string& path, std::string& error);

    ~LoadedModule();
    LoadedModule(const LoadedModule&) = delete;
    LoadedModule& operator=(const LoadedModule&) = delete;

    // Address of an exported symbol, or null.
    void* Symbol(const char* name) const;

  private:
    explicit LoadedModule(void* handle) : handle_(handle) {}
    void* handle_;  // the loader's handle, never null
};

}  // namespace zarni::platform
