/*
 * Packs the list's own messages into window message parameters and unpacks them again. An entry
 * travels as its raw pointer cast through uintptr_t: in lParam for edit and delete, and in wParam
 * for a selection change. The sort mode travels as 0 or 1 in wParam. Each send goes through
 * platform::SendMessage and returns the receiver's result. Each decode reverses the cast, so a
 * zero parameter gives a null entry.
 */
#include "list/list_messages.h"

#include "platform/window/window.h"

namespace fen {
namespace {

// The one place where an entry travels as a pointer-sized parameter.
uintptr_t ParamOf(ReminderEntry* entry) {
    // Only the address crosses over. The receiver gets the sender's own entry, not a copy, and the
    // entry's owner keeps it.
    return reinterpret_cast<uintptr_t>(entry);
}

ReminderEntry* EntryOf(uintptr_t param) {
    return reinterpret_cast<ReminderEntry*>(param);
}

}  // namespace

intptr_t SendNewBirthday(platform::WindowHandle to) {
    return platform::SendMessage(to, MsgNewBirthday, 0, 0);
}

intptr_t SendNewOccasion(platform::WindowHandle to) {
    return platform::SendMessage(to, MsgNewOccasion, 0, 0);
}

intptr_t SendEditEntry(platform::WindowHandle to, ReminderEntry* entry) {
    return platform::SendMessage(to, MsgEditEntry, 0, static_cast<intptr_t>(ParamOf(entry)));
}

ReminderEntry* EditEntryOf(uintptr_t /*wParam*/, intptr_t lParam) {
    return EntryOf(static_cast<uintptr_t>(lParam));
}

intptr_t SendDeleteEntry(platform::WindowHandle to, ReminderEntry* entry) {
    return platform::SendMessage(to, MsgDeleteEntry, 0, static_cast<intptr_t>(ParamOf(entry)));
}

ReminderEntry* DeleteEntryOf(uintptr_t /*wParam*/, intptr_t lParam) {
    return EntryOf(static_cast<uintptr_t>(lParam));
}

intptr_t SendImportContacts(platform::WindowHandle to) {
    return platform::SendMessage(to, MsgImportContacts, 0, 0);
}

intptr_t SendSelectionChanged(platform::WindowHandle to, ReminderEntry* entry) {
    return platform::SendMessage(to, MsgSelectionChanged, ParamOf(entry), 0);
}

ReminderEntry* SelectedEntryOf(uintptr_t wParam, intptr_t /*lParam*/) {
    return EntryOf(wParam);
}

intptr_t SendSortModeChanged(platform::WindowHandle to, bool byName) {
    return platform::SendMessage(to, MsgSortModeChanged, byName ? 1 : 0, 0);
}

bool SortedByNameOf(uintptr_t wParam, intptr_t /*lParam*/) {
    // Any non-zero wParam counts as by name, not only the 1 the send writes.
    return wParam != 0;
}

intptr_t SendResetView(platform::WindowHandle to) {
    return platform::SendMessage(to, MsgResetView, 0, 0);
}

}  // namespace fen
