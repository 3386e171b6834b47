#include "plugin/editor_factory.h"

namespace zarni::plugin {

// A build whose platform offers no windows makes instances without a dialog.
EditorFactory ModuleEditorFactory() {
    return nullptr;
}

}  // namespace zarni::plugin
