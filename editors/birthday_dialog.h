#pragma once

#include <cstdint>

#include "data/reminder_entry.h"
#include "editors/editor_dialog_host.h"
#include "editors/year_list.h"
#include "platform/window/handles.h"

namespace fen {

class EntryStore;

// The modal editor of one birthday. On OK it writes the trimmed names, the date and the
// reminder choices into the entry and warns when another birthday has the same name; keeping,
// saving, dropping or restoring the entry is the caller's business afterwards.
class BirthdayDialog {
public:
    // The store answers the duplicate check; the bold font draws the title strip.
    BirthdayDialog(EntryStore& store, platform::FontHandle boldFont);

    // Opens the dialog over owner for an entry of the store and returns when it has closed,
    // always with 1. isNew only picks the title ("New Birthday" or "Edit Birthday"). The layout
    // puts the month list first when the user's date format does.
    intptr_t Run(platform::WindowHandle owner, ReminderEntry& entry, bool isNew) {
        return Host.Run(owner, entry, isNew);
    }

private:
    friend class EditorDialogHost<BirthdayDialog>;

    void Initialise(platform::WindowHandle dialog, ReminderEntry& entry);
    intptr_t PressOk(platform::WindowHandle dialog, ReminderEntry& entry);

    EntryStore& Store;
    EditorDialogHost<BirthdayDialog> Host;
    // Built at initialisation; OK maps the year list through the same one.
    YearList Years{0, 0};
};

}  // namespace fen
