#pragma once

#include "base/handle_map.h"
#include "platform/window/handles.h"
#include "platform/window/window.h"

namespace fen {

// Capitalises the first letter of every word typed into a name field: the field's window
// procedure is replaced by a hook that raises a lower-case ASCII letter typed at the start or
// after a space. Text the program puts into the field is never changed. One record serves one
// field for the life of the process and is hooked again into each new field.
class CapitalisingEdit {
public:
    // Applies the rule to one typed UTF-16 unit and returns the unit to hand on.
    char16_t TypeCharacter(char16_t typed);

    // Replaces the field's procedure by the hook and enters this record under the field's
    // handle. A field that already runs the hook keeps its procedure.
    void Hook(platform::WindowHandle field);

    // The procedure that every hooked field runs.
    static intptr_t HookProc(platform::WindowHandle field, uint32_t message, uintptr_t wParam,
                             intptr_t lParam);

    // True at the start and after a typed space.
    bool CapitaliseNext = true;
    platform::WindowProc PreviousProc = nullptr;
};

using NameFieldMap = HandleMap<platform::WindowHandle, CapitalisingEdit>;

// The process-wide objects of the birthday editor's name fields, each made on first use and
// destroyed at exit in the reverse order. CreateNameFieldObjects makes all three, map first;
// start-up calls it right after the application context so that they fall into place among
// the other process-wide objects.
NameFieldMap& NameFields();
CapitalisingEdit& FirstNameEdit();
CapitalisingEdit& LastNameEdit();
void CreateNameFieldObjects();

}  // namespace fen
