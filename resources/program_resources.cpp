#include "resources/program_resources.h"

#include <string_view>

#include "platform/window/resources.h"
#include "resources/bitmap_resources.h"
#include "resources/editor_dialogs.h"
#include "resources/shell_resources.h"

namespace fen {

void RegisterProgramResources() {
    RegisterBitmapResources();
    RegisterEditorDialogs();
    RegisterShellResources();
    // The sizes installed into the desktop's icon theme as well.
    constexpr std::string_view IconSizes[] = {
        ":/bitmaps/icon_109_16.png", ":/bitmaps/icon_109_32.png", ":/bitmaps/icon_109_64.png"};
    platform::SetProgramIcon(IconSizes);
}

}  // namespace fen
