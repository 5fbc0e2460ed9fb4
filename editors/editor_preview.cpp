// Opens one editor dialog on the desktop, for looking at its layout:
//   fennimore-editor-preview birthday|occasion [new|edit] [LOCALE]
// LOCALE (for example en_US or en_GB) decides the order of the date lists.

#include <cstdio>
#include <cstring>
#include <string>

#include "data/entry_store.h"
#include "editors/birthday_dialog.h"
#include "editors/capitalising_edit.h"
#include "editors/occasion_dialog.h"
#include "platform/clock/clock.h"
#include "platform/window/graphics.h"
#include "platform/window/window.h"
#include "resources/editor_dialogs.h"
#include "testing/clock_guards.h"

int main(int argc, char** argv) {
    using namespace fen;
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s birthday|occasion [new|edit] [LOCALE]\n", argv[0]);
        return 2;
    }
    const std::string kind = argv[1];
    // With no second argument, or with anything other than "edit", the dialog opens as new and the
    // entry stays empty.
    const bool isNew = argc < 3 || std::strcmp(argv[2], "edit") != 0;
    // The optional locale decides, through Run, whether the month-first or day-first template
    // opens.
    if (argc >= 4) platform::SetLocaleForTesting(std::string(argv[3]));

    platform::InitialisePlatform(argc, argv);
    RegisterEditorDialogs();
    // The map and the two name-field records are made now, map first, so they exist before a
    // dialog hooks a field.
    CreateNameFieldObjects();
    const platform::FontHandle bold = platform::CreateFont({u"System", 13, 700});
    EntryStore store;

    // Any kind other than "birthday" opens the occasion editor.
    if (kind == "birthday") {
        ReminderEntry& entry = *store.CreateBirthday(u"#1");
        if (!isNew) {
            // Edit mode fills the entry with long hyphenated names and a 29 February date, so the
            // layout is shown with these values.
            entry.SetBirthday(u"Margaret-Anne", u"Worthington-Smythe", 29, 2, 1952, true, true);
        }
        BirthdayDialog(store, bold).Run(platform::WindowHandle::None, entry, isNew);
        // The entry is printed after the dialog closes to show what it now holds. The date is
        // printed as year-month-day.
        std::printf("%s | %s | %d-%d-%d | flags %d\n", entry.FirstName.ToUtf8().c_str(),
                    entry.LastName.ToUtf8().c_str(), entry.DOBYear, entry.DOBMonth, entry.DOBDay,
                    entry.ScheduleFlags);
    } else {
        ReminderEntry& entry = *store.CreateOccasion(u"#1");
        if (!isNew) {
            entry.SetOccasion(u"Wedding anniversary", 30, 4, 1998, true, 10, u"Book the table");
        }
        OccasionDialog(store, bold).Run(platform::WindowHandle::None, entry, isNew);
        std::printf("%s | %d-%d-%d | flags %d | period %d | %s\n",
                    entry.Description.ToUtf8().c_str(), entry.DOBYear, entry.DOBMonth, entry.DOBDay,
                    entry.ScheduleFlags, entry.SchedulePeriod, entry.TaskText.ToUtf8().c_str());
    }
    // Flushing makes the summary appear before teardown, even when output goes to a pipe.
    std::fflush(stdout);
    platform::DeleteFont(bold);
    return 0;
}
