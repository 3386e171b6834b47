#include "dialog/prop_dialog.h"
#include "plugin/editor_factory.h"

namespace zarni::plugin {

EditorFactory ModuleEditorFactory() {
    return &dialog::CreatePropDialog;
}

}  // namespace zarni::plugin
