#pragma once

#include <cstdint>

#include "platform/window/dialog.h"
#include "resources/editor_dialog_ids.h"

namespace fen {

// The four editor dialog templates (104 to 107); nullptr for any other id.
const platform::DialogTemplate* FindEditorDialogTemplate(int32_t templateId);

// Registers templates 104 to 107 with the platform so that DialogBox finds them by number.
void RegisterEditorDialogs();

}  // namespace fen
