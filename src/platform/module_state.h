#pragma once

namespace zarni::platform {

// Makes the module's window-framework state current for the scope's duration: its resources and
// window classes are found for windows created or reached meanwhile.
class ModuleStateScope {
  public:
    ModuleStateScope();
    ~ModuleStateScope();
    ModuleStateScope(const ModuleStateScope&) = delete;
    ModuleStateScope& operator=(const ModuleStateScope&) = delete;
};

}  // namespace zarni::platform
