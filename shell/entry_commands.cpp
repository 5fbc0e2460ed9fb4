#include "shell/entry_commands.h"

#include <string_view>
#include <vector>

#include "base/wide_string.h"
#include "data/contacts_import.h"
#include "data/entry_rules.h"
#include "data/entry_store.h"
#include "data/occurrence_calendar.h"
#include "data/reminder_entry.h"
#include "editors/birthday_dialog.h"
#include "editors/occasion_dialog.h"
#include "platform/language/language.h"
#include "platform/settings/settings_store.h"
#include "platform/window/message_box.h"
#include "platform/window/wait_cursor.h"
#include "shell/app_context.h"
#include "shell/main_window.h"

namespace fen {

namespace {

using platform::MessageCaption;
constexpr uint32_t InformationFlags = platform::MessageBoxOk | platform::MessageBoxIconInformation;
constexpr uint32_t WarningFlags = platform::MessageBoxOk | platform::MessageBoxIconExclamation;

// What the user is told when the settings store did not take a change. Each says what the list
// now shows, which is always what the store holds.
constexpr char16_t NewEntryNotSaved[] =
    FEN_TR("Message",
           "The new reminder could not be saved because the settings store could "
           "not be changed. It has not been added.");
constexpr char16_t EditNotSaved[] =
    FEN_TR("Message",
           "The changes could not be saved because the settings store could not be "
           "changed. The reminder keeps its previous details.");
constexpr char16_t StoreBusyForImport[] =
    FEN_TR("Message",
           "Another program is using the settings store, so no contacts have been "
           "imported. Try again when it has finished.");
constexpr char16_t FilesNotRead[] =
    FEN_TR("Message",
           "These contacts files were not read, so their contacts have not been "
           "imported:");
// More lines would make the box taller than the screen; the count of the rest stands for them.
constexpr size_t FilesNamedAtMost = 10;

void RunEditor(MainWindow& window, ReminderEntry& entry, bool isNew) {
    EntryStore& store = *App().Store;
    if (entry.Type == EntryType::Birthday) {
        BirthdayDialog(store, App().BoldFont).Run(window.Window, entry, isNew);
        return;
    }
    OccasionDialog(store, App().BoldFont).Run(window.Window, entry, isNew);
}

void Tell(const MainWindow& window, std::u16string_view text, uint32_t flags) {
    platform::MessageBox(window.Window, text, MessageCaption, flags);
}

WideString NameOf(const ReminderEntry& entry) {
    return entry.Type == EntryType::Birthday ? entry.DisplayName() : entry.Description;
}

// The editor's duplicate test saw the store a moment before the save; another program may
// have stored the same name in between.
void TellDuplicate(const MainWindow& window, EntryType type) {
    platform::MessageBox(window.Window, DuplicateMessage(type), DuplicateCaption, WarningFlags);
}

void NewEntry(MainWindow& window, EntryType type) {
    EntryStore& store = *App().Store;
    ReminderEntry* entry =
        type == EntryType::Birthday ? store.CreateBirthday() : store.CreateOccasion();
    RunEditor(window, *entry, true);
    if (store.CheckEntry(entry) != ValidationResult::Ok) {
        store.RemoveEntry(entry);
        return;
    }
    window.List.AddRow(entry);
    // A new occasion leaves a selected entry selected at its new row.
    if (type == EntryType::Birthday) window.List.Select(-1);
    window.List.CentreOn(entry);
    window.RepaintList();
    const EntryStore::EditOutcome outcome = store.SaveNewEntry(entry).Outcome;
    if (outcome == EntryStore::EditOutcome::Saved) return;

    // Kept, the entry would show what the store does not hold, and its key would be handed out
    // again to the next new entry; so it goes as a rejected one would.
    window.List.RemoveRow(entry);
    store.RemoveEntry(entry);
    window.RepaintList();
    if (outcome == EntryStore::EditOutcome::Duplicate) {
        TellDuplicate(window, type);
        return;
    }
    Tell(window, NewEntryNotSaved, WarningFlags);
}

WideString SkippedFilesMessage(const std::vector<platform::SkippedContactsFile>& files) {
    WideString text(platform::Translate("Message", FilesNotRead));
    for (size_t i = 0; i < files.size() && i < FilesNamedAtMost; ++i) {
        text += WideString(u"\n") + WideString::FromUtf8(files[i].Path) + WideString(u": ") +
                WideString::FromUtf8(files[i].Reason);
    }
    if (files.size() > FilesNamedAtMost) {
        text += WideString(u"\n") + WideString(platform::TranslateCount(
                                        "Message", FEN_TR_N("Message", "and %n more"),
                                        static_cast<int64_t>(files.size() - FilesNamedAtMost)));
    }
    return text;
}

void RebuildList(MainWindow& window) {
    window.List.ClearRows();
    AddStoreRows(window.List, *App().Store);
}

}  // namespace

void NewBirthday(MainWindow& window) {
    NewEntry(window, EntryType::Birthday);
}

void NewOccasion(MainWindow& window) {
    NewEntry(window, EntryType::Occasion);
}

void EditEntry(MainWindow& window, ReminderEntry* entry) {
    if (!entry) return;
    EntryStore& store = *App().Store;
    // The entry as the editor opened on it: the save changes only what the user changed.
    const ReminderEntry before = *entry;
    RunEditor(window, *entry, false);

    const bool accepted = store.CheckEntry(entry) == ValidationResult::Ok;
    EntryStore::EditSave save;
    if (accepted) save = store.SaveEditedEntry(entry, before);
    // The store no longer holds the entry; unless it is saved again, the window drops it too.
    const bool gone = save.Outcome == EntryStore::EditOutcome::Gone;
    if (gone) {
        const WideString question(platform::FillIn(
            platform::Translate("Message", FEN_TR("Message",
                                                  "Another program deleted '%1' while "
                                                  "you were editing it. Keep it?")),
            {NameOf(before).View()}));
        if (platform::MessageBox(window.Window, question.View(), MessageCaption,
                                 platform::MessageBoxYesNo | platform::MessageBoxIconQuestion) ==
            platform::AnswerYes) {
            save = store.SaveAgainAtFreeKey(entry);
        }
    }
    const bool saved = save.Outcome == EntryStore::EditOutcome::Saved;
    if (gone && !saved) {
        window.List.RemoveRow(entry);
        store.RemoveEntry(entry);
        window.RepaintList();
        if (save.Outcome == EntryStore::EditOutcome::Duplicate) TellDuplicate(window, before.Type);
        if (save.Outcome == EntryStore::EditOutcome::Failed)
            Tell(window, NewEntryNotSaved, WarningFlags);
        return;
    }
    if (saved) {
        window.List.Reposition(entry);
        window.List.Select(-1);
    } else {
        *entry = before;
        // The copy's day counts are those of the day the editor opened on; a midnight while it
        // was open has already re-sorted the list for the new day.
        UpdateNextOccurrence(*entry);
    }
    // The editor covered the list, but our windows keep their pixels under a dialog: the rows
    // that moved or changed are only drawn again when asked.
    window.RepaintList();
    if (save.Outcome == EntryStore::EditOutcome::Duplicate) TellDuplicate(window, entry->Type);
    if (save.Outcome == EntryStore::EditOutcome::Failed && accepted)
        Tell(window, EditNotSaved, WarningFlags);
    if (save.ChangedElsewhere) {
        Tell(window,
             WideString(platform::FillIn(
                            platform::Translate(
                                "Message",
                                FEN_TR("Message",
                                       "Another program also changed '%1' while you were editing "
                                       "it. Where you both changed the same detail, your change "
                                       "has been kept.")),
                            {NameOf(*entry).View()}))
                 .View(),
             InformationFlags);
    }
}

void ImportFromContacts(MainWindow& window) {
    ContactsImportReport report;
    int32_t count = 0;
    {
        // Reading a large folder, or waiting for another program to let go of the store, keeps
        // the window from answering for a while.
        const platform::WaitCursor waiting;
        count = ImportContacts(*App().Store, &report);
    }
    // The import waited once and saved nothing; one message says so and what to do.
    if (report.Refusal == platform::SettingsStatus::Busy) {
        Tell(window, StoreBusyForImport, WarningFlags);
        return;
    }
    Tell(window, ImportedContactsMessage(count).View(), InformationFlags);
    // Why nothing could be read (a server that failed); the count above is then 0.
    if (const std::string problem = platform::ContactsLogOnProblem(); !problem.empty())
        Tell(window, WideString::FromUtf8(problem).View(), WarningFlags);
    if (count > 0) RebuildList(window);
    if (report.Unsaved > 0) {
        Tell(window, UnsavedContactsMessage(report.Unsaved, count + report.Refreshed).View(),
             WarningFlags);
    }
    if (!report.SkippedFiles.empty()) {
        Tell(window, SkippedFilesMessage(report.SkippedFiles).View(), WarningFlags);
    }
    // Also when nothing was added: an import that only refreshed dates changed rows, and our
    // windows keep their pixels under a message box, so the old rows would stay until the next
    // paint.
    window.RepaintList();
}

}  // namespace fen
