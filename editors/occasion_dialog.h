#pragma once

#include <cstdint>

#include "data/reminder_entry.h"
#include "editors/editor_dialog_host.h"
#include "editors/year_list.h"
#include "platform/window/handles.h"

namespace fen {

class EntryStore;

// The modal editor of one occasion: description, date, optional start year and an optional
// task with its text and how many days ahead it is due. On OK it writes the values into the
// entry and warns about a duplicate description; keeping, saving, dropping or restoring the
// entry is the caller's business afterwards. A checked task needs a task text: without one
// OK explains that and the dialog stays open.
class OccasionDialog {
public:
    // The store answers the duplicate check; the bold font draws the title strip.
    OccasionDialog(EntryStore& store, platform::FontHandle boldFont);

    // Opens the dialog over owner for an entry of the store and returns when it has closed,
    // with 1. isNew only picks the title ("New Occasion" or "Edit Occasion").
    intptr_t Run(platform::WindowHandle owner, ReminderEntry& entry, bool isNew) {
        return Host.Run(owner, entry, isNew);
    }

private:
    friend class EditorDialogHost<OccasionDialog>;

    void Initialise(platform::WindowHandle dialog, ReminderEntry& entry);
    intptr_t PressOk(platform::WindowHandle dialog, ReminderEntry& entry);
    // The task box turns the task's other controls on and off.
    void Clicked(platform::WindowHandle dialog);

    EntryStore& Store;
    EditorDialogHost<OccasionDialog> Host;
    // Built at initialisation; OK maps the year list through the same one.
    YearList Years{0, 0};
};

}  // namespace fen
