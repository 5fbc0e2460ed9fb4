#pragma once

#include <cstdint>

#include "platform/window/handles.h"

namespace fen {

class ReminderEntry;

// The program's own window messages. The list sends 1124 to 1130 to its parent, always
// synchronously; 1174 comes from a second launch through the main window. They live beside the
// list because the list is the lowest layer that sends them; the shell includes this header.
enum ListMessage : uint32_t {
    MsgNewBirthday = 1124,       // 0, 0
    MsgNewOccasion = 1125,       // 0, 0
    MsgEditEntry = 1126,         // 0, the entry (0 = none, ignored)
    MsgDeleteEntry = 1127,       // 0, the entry (0 = none, ignored)
    MsgImportContacts = 1128,    // 0, 0
    MsgSelectionChanged = 1129,  // the selected entry (0 = none), 0
    MsgSortModeChanged = 1130,   // 0 = ByPriority, 1 = ByName; 0
    MsgResetView = 1174,         // 0, 0: drop the selection and sort by priority
};

// One typed send and one typed decode beside each message, so that no caller puts an entry into
// a message parameter or takes one out. Each send is synchronous and returns the receiver's
// result; each decode takes the two parameters as the window procedure received them.
intptr_t SendNewBirthday(platform::WindowHandle to);                      // 1124
intptr_t SendNewOccasion(platform::WindowHandle to);                      // 1125
intptr_t SendEditEntry(platform::WindowHandle to, ReminderEntry* entry);  // 1126
ReminderEntry* EditEntryOf(uintptr_t wParam, intptr_t lParam);
intptr_t SendDeleteEntry(platform::WindowHandle to, ReminderEntry* entry);  // 1127
ReminderEntry* DeleteEntryOf(uintptr_t wParam, intptr_t lParam);
intptr_t SendImportContacts(platform::WindowHandle to);                          // 1128
intptr_t SendSelectionChanged(platform::WindowHandle to, ReminderEntry* entry);  // 1129
ReminderEntry* SelectedEntryOf(uintptr_t wParam, intptr_t lParam);
intptr_t SendSortModeChanged(platform::WindowHandle to, bool byName);  // 1130
bool SortedByNameOf(uintptr_t wParam, intptr_t lParam);
intptr_t SendResetView(platform::WindowHandle to);  // 1174

// Identifiers of the tap-and-hold menu's items. 1002 to 1004 equal the main menu's "Edit
// reminder", "Delete reminder" and "Import from contacts".
enum TapAndHoldCommand : uint32_t {
    CommandNewBirthday = 1000,
    CommandNewOccasion = 1001,
    CommandEdit = 1002,
    CommandDelete = 1003,
    CommandImportContacts = 1004,
};

}  // namespace fen
