#pragma once

#include "plugin/plug_in.h"

namespace zarni::plugin {

// How the module's instances make their dialog.
EditorFactory ModuleEditorFactory();

}  // namespace zarni::plugin
