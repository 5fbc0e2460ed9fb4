#include "resources/program_resources.h"

#include "resources/bitmap_resources.h"
#include "resources/shell_resources.h"

namespace fen {

void RegisterProgramResources() {
    RegisterBitmapResources();
    RegisterShellResources();
}

}  // namespace fen
