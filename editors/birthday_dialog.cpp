#include "editors/birthday_dialog.h"

#include "base/wide_string.h"
#include "data/entry_store.h"
#include "data/occurrence_calendar.h"
#include "editors/capitalising_edit.h"
#include "editors/date_lists.h"
#include "editors/editor_title_strip.h"
#include "editors/refresh_day_list.h"
#include "platform/language/language.h"
#include "platform/window/accessibility.h"
#include "platform/window/dialog.h"
#include "platform/window/message_box.h"
#include "platform/window/messages.h"
#include "platform/window/window.h"
#include "resources/editor_dialog_ids.h"

namespace fen {

namespace {

constexpr EditorTitleStrip TitleStrip{FEN_TR("Editor", "New Birthday"),
                                      FEN_TR("Editor", "Edit Birthday")};
// Selecting from 50 to 50 puts the caret after any text the field can hold.
constexpr int32_t CaretAtEnd = 50;
// Room for any text the field gives back; the field itself holds at most MaxTextLength.
constexpr int32_t TextBufferUnits = 256;

WideString FieldText(platform::WindowHandle dialog, int32_t id) {
    return WideString(
        platform::GetWindowText(platform::GetDialogItem(dialog, id), TextBufferUnits));
}

bool IsChecked(platform::WindowHandle dialog, int32_t id) {
    return platform::GetCheckState(platform::GetDialogItem(dialog, id)) == platform::CheckChecked;
}

}  // namespace

intptr_t BirthdayDialog::Run(platform::WindowHandle owner, ReminderEntry& entry, bool isNew) {
    Entry = &entry;
    IsNew = isNew;
    const int32_t templateId =
        IsMonthFirstLocale() ? BirthdayMonthFirstTemplate : BirthdayDayFirstTemplate;
    const intptr_t result = Host.Run(templateId, owner);
    Entry = nullptr;
    return result;
}

intptr_t BirthdayDialog::HandleMessage(platform::WindowHandle dialog, uint32_t message,
                                       uintptr_t wParam) {
    switch (message) {
        case platform::MsgInitDialog:
            // Both editors share one caption; a screen reader names them by their title line.
            platform::SetAccessibleName(dialog, TitleStrip.Title(IsNew));
            Initialise(dialog);
            return 0;
        case platform::MsgPaint:
            TitleStrip.Paint(dialog, BoldFont, IsNew);
            return 0;
        case platform::MsgCommand: {
            const auto id = static_cast<int32_t>(platform::LowWord(wParam));
            if (id == OkCommandId) return PressOk(dialog);
            if (platform::HighWord(wParam) == platform::NotifySelectionChanged) {
                RefreshDayList(dialog, id, Years);
            }
            return 0;
        }
        default:
            return 0;
    }
}

void BirthdayDialog::Initialise(platform::WindowHandle dialog) {
    platform::MenuBarRequest menuBar;
    menuBar.Owner = dialog;
    menuBar.Flags = platform::MenuBarEmpty;
    platform::CreateMenuBar(menuBar);

    FillMonthList(dialog);
    FillDayList(dialog);
    Years = FillYearList(dialog, Entry->DOBYear);

    const platform::WindowHandle firstName = platform::GetDialogItem(dialog, FirstNameFieldId);
    const platform::WindowHandle lastName = platform::GetDialogItem(dialog, LastNameFieldId);
    platform::SetWindowText(firstName, Entry->FirstName.View());
    platform::SetWindowText(lastName, Entry->LastName.View());

    SelectDate(dialog, *Entry, Years);
    const int32_t flags = Entry->ScheduleFlags;
    platform::SetCheckState(
        platform::GetDialogItem(dialog, CardCheckBoxId),
        flags == 1 || flags == 3 ? platform::CheckChecked : platform::CheckUnchecked);
    platform::SetCheckState(
        platform::GetDialogItem(dialog, GiftCheckBoxId),
        flags == 2 || flags == 3 ? platform::CheckChecked : platform::CheckUnchecked);
    RefreshDayList(dialog, MonthListId, Years);

    platform::SetFocus(firstName);
    platform::SetEditSelection(firstName, CaretAtEnd, CaretAtEnd);
    platform::LimitText(firstName, MaxTextLength);
    platform::LimitText(lastName, MaxTextLength);

    // Every opening starts both fields afresh, whatever was typed the last time.
    FirstNameEdit().Hook(firstName);
    LastNameEdit().Hook(lastName);
    FirstNameEdit().CapitaliseNext = true;
    LastNameEdit().CapitaliseNext = true;
}

intptr_t BirthdayDialog::PressOk(platform::WindowHandle dialog) {
    WideString firstName = FieldText(dialog, FirstNameFieldId);
    WideString lastName = FieldText(dialog, LastNameFieldId);
    const ListedDate date = ReadDate(dialog, Years);
    const bool card = IsChecked(dialog, CardCheckBoxId);
    const bool gift = IsChecked(dialog, GiftCheckBoxId);
    firstName.Trim();
    lastName.Trim();

    // The entry changes whatever the check finds; the caller restores or drops it.
    Entry->SetBirthday(firstName, lastName, date.Day, date.Month, date.Year, card, gift);
    if (Store.CheckEntry(Entry) == ValidationResult::Duplicate) {
        platform::MessageBox(
            dialog,
            FEN_TR("Message",
                   "There is an existing entry for this name. This item will not be saved."),
            FEN_TR("Message", "Duplicate item"),
            platform::MessageBoxOk | platform::MessageBoxIconExclamation);
    }
    platform::EndDialog(dialog, 1);
    return 1;
}

}  // namespace fen
