#include "resources/program_resources.h"

#include "resources/bitmap_resources.h"
#include "resources/editor_dialogs.h"
#include "resources/shell_resources.h"

namespace fen {

void RegisterProgramResources() {
    RegisterBitmapResources();
    RegisterEditorDialogs();
    RegisterShellResources();
}

}  // namespace fen
