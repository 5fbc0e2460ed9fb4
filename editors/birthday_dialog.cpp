/*
 * Fills and reads the birthday editor's controls for the shared editor host, which calls
 * Initialise when the dialog opens and PressOk when it is accepted. Initialise builds the date
 * lists, keeps the YearList they return in Years, and shows the entry's names, date and card and
 * gift marks. PressOk maps the lists back through that same Years, writes the trimmed values into
 * the entry with SetBirthday, and warns when the store reports a duplicate. The dialog ends with 1
 * whatever the check finds.
 */
#include "editors/birthday_dialog.h"

#include "base/translatable.h"
#include "base/wide_string.h"
#include "data/entry_marks.h"
#include "data/entry_rules.h"
#include "data/entry_store.h"
#include "editors/capitalising_edit.h"
#include "editors/date_lists.h"
#include "editors/refresh_day_list.h"
#include "platform/window/dialog.h"
#include "platform/window/message_box.h"
#include "platform/window/messages.h"
#include "platform/window/window.h"
#include "resources/editor_dialog_ids.h"

namespace fen {

namespace {

// Titles for a new and for an edited entry, then the month-first and day-first templates; the host
// chooses among them.
constexpr EditorLayout Layout{{FEN_TR("Editor", "New Birthday"), FEN_TR("Editor", "Edit Birthday")},
                              BirthdayMonthFirstTemplate,
                              BirthdayDayFirstTemplate};
// Selecting from 50 to 50 puts the caret after any text the field can hold.
constexpr int32_t CaretAtEnd = 50;
// Room for any text the field gives back; the field itself holds at most MaxTextLength.
constexpr int32_t TextBufferUnits = 256;

// Reads a control's text by its id, capped at TextBufferUnits.
WideString FieldText(platform::WindowHandle dialog, int32_t id) {
    return WideString(
        platform::GetWindowText(platform::GetDialogItem(dialog, id), TextBufferUnits));
}

// Only the checked state counts as ticked; any other state reads as false.
bool IsChecked(platform::WindowHandle dialog, int32_t id) {
    return platform::GetCheckState(platform::GetDialogItem(dialog, id)) == platform::CheckChecked;
}

}  // namespace

BirthdayDialog::BirthdayDialog(EntryStore& store, platform::FontHandle boldFont)
    : Store(store), Host(*this, Layout, boldFont) {}

void BirthdayDialog::Initialise(platform::WindowHandle dialog, ReminderEntry& entry) {
    // An empty menu bar is created for the dialog before any control is filled.
    platform::MenuBarRequest menuBar;
    menuBar.Owner = dialog;
    menuBar.Flags = platform::MenuBarEmpty;
    platform::CreateMenuBar(menuBar);

    FillMonthList(dialog);
    FillDayList(dialog);
    // The entry's year is passed in so that the list can hold it even outside the hundred listed
    // years. PressOk needs the same mapping to turn the selection back into a year.
    Years = FillYearList(dialog, entry.DOBYear);

    const platform::WindowHandle firstName = platform::GetDialogItem(dialog, FirstNameFieldId);
    const platform::WindowHandle lastName = platform::GetDialogItem(dialog, LastNameFieldId);
    platform::SetWindowText(firstName, entry.FirstName.View());
    platform::SetWindowText(lastName, entry.LastName.View());

    // Selecting the date needs the lists filled and Years built. The day list is refreshed
    // afterwards so its length fits the selected month and year, for example 30 days for an April
    // entry.
    SelectDate(dialog, entry, Years);
    // The boxes start as the marks the list shows.
    const EntryMarks marks = EntryMarks::Of(entry);
    platform::SetCheckState(platform::GetDialogItem(dialog, CardCheckBoxId),
                            marks.Card ? platform::CheckChecked : platform::CheckUnchecked);
    platform::SetCheckState(platform::GetDialogItem(dialog, GiftCheckBoxId),
                            marks.Gift ? platform::CheckChecked : platform::CheckUnchecked);
    RefreshDayList(dialog, MonthListId, Years);

    // Focus goes to the first name, and the caret goes after its text, so typing continues an
    // existing name.
    platform::SetFocus(firstName);
    platform::SetEditSelection(firstName, CaretAtEnd, CaretAtEnd);
    // Both name fields refuse text beyond MaxTextLength.
    platform::LimitText(firstName, MaxTextLength);
    platform::LimitText(lastName, MaxTextLength);

    // Every opening starts both fields afresh, whatever was typed the last time.
    FirstNameEdit().Hook(firstName);
    LastNameEdit().Hook(lastName);
    FirstNameEdit().CapitaliseNext = true;
    LastNameEdit().CapitaliseNext = true;
}

intptr_t BirthdayDialog::PressOk(platform::WindowHandle dialog, ReminderEntry& entry) {
    // Every control is read before the entry changes. The names are trimmed here, so spaces at
    // either end never reach the entry or the duplicate check.
    WideString firstName = FieldText(dialog, FirstNameFieldId);
    WideString lastName = FieldText(dialog, LastNameFieldId);
    const ListedDate date = ReadDate(dialog, Years);
    const bool card = IsChecked(dialog, CardCheckBoxId);
    const bool gift = IsChecked(dialog, GiftCheckBoxId);
    firstName.Trim();
    lastName.Trim();

    // The entry changes whatever the check finds; the caller restores or drops it.
    entry.SetBirthday(firstName, lastName, date.Day, date.Month, date.Year, card, gift);
    // Only a duplicate is reported; an entry with both names empty, or invalid in any other way,
    // closes without a message.
    if (Store.CheckEntry(&entry) == ValidationResult::Duplicate) {
        platform::MessageBox(dialog, DuplicateMessage(EntryType::Birthday), DuplicateCaption,
                             platform::MessageBoxOk | platform::MessageBoxIconExclamation);
    }
    platform::EndDialog(dialog, 1);
    return 1;
}

}  // namespace fen
