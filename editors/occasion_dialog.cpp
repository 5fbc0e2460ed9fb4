/*
 * Implements the occasion editor's steps, which EditorDialogHost reaches through its friendship.
 * Initialise fills every list and sets each control from the entry. Clicked keeps the task
 * controls in step with the task box. PressOk reads and trims the fields and checks the task rule
 * before writing them into the entry and closing. The YearList built in Initialise is kept in
 * Years, so RefreshDayList and ReadDate map year rows back through the same list. A PressOk result
 * of 0 leaves the dialog open.
 */
#include "editors/occasion_dialog.h"

#include "base/translatable.h"
#include "base/wide_string.h"
#include "data/entry_marks.h"
#include "data/entry_rules.h"
#include "data/entry_store.h"
#include "editors/date_lists.h"
#include "editors/refresh_day_list.h"
#include "editors/task_periods.h"
#include "platform/window/dialog.h"
#include "platform/window/message_box.h"
#include "platform/window/messages.h"
#include "platform/window/window.h"
#include "resources/editor_dialog_ids.h"

namespace fen {

namespace {

// The first pair is the new and edit titles, picked by isNew. The two templates are the
// month-first and day-first arrangements of the same controls.
constexpr EditorLayout Layout{{FEN_TR("Editor", "New Occasion"), FEN_TR("Editor", "Edit Occasion")},
                              OccasionMonthFirstTemplate,
                              OccasionDayFirstTemplate};
// Selecting from 50 to 50 puts the caret after any text the field can hold.
constexpr int32_t CaretAtEnd = 50;
// Room for any text the field gives back; the field itself holds at most MaxTextLength.
constexpr int32_t TextBufferUnits = 256;
// The tests expect this flag combination to show as 48.
constexpr uint32_t WarningFlags = platform::MessageBoxOk | platform::MessageBoxIconExclamation;

platform::WindowHandle Item(platform::WindowHandle dialog, int32_t id) {
    return platform::GetDialogItem(dialog, id);
}

WideString FieldText(platform::WindowHandle dialog, int32_t id) {
    return WideString(platform::GetWindowText(Item(dialog, id), TextBufferUnits));
}

bool IsTaskChecked(platform::WindowHandle dialog) {
    return platform::GetCheckState(Item(dialog, TaskCheckBoxId)) == platform::CheckChecked;
}

// The task's list, text field and their labels go on and off with the task box; turning them
// off keeps what they hold.
void UpdateTaskControls(platform::WindowHandle dialog) {
    const bool enabled = IsTaskChecked(dialog);
    for (const int32_t id : {AddTaskListId, TaskTextFieldId, TaskTextLabelId, AddTaskLabelId}) {
        platform::EnableWindow(Item(dialog, id), enabled);
    }
}

}  // namespace

OccasionDialog::OccasionDialog(EntryStore& store, platform::FontHandle boldFont)
    : Store(store), Host(*this, Layout, boldFont) {}

void OccasionDialog::Initialise(platform::WindowHandle dialog, ReminderEntry& entry) {
    platform::MenuBarRequest menuBar;
    menuBar.Owner = dialog;
    menuBar.Flags = platform::MenuBarEmpty;
    // Gives the dialog an empty menu bar before any control is filled.
    platform::CreateMenuBar(menuBar);

    FillMonthList(dialog);
    const platform::WindowHandle addTask = Item(dialog, AddTaskListId);
    for (int32_t index = 0; index < TaskPeriodCount; ++index) {
        platform::AddListItem(addTask, TaskPeriodText(index).View());
    }
    FillDayList(dialog);
    // The entry's year goes in, so a valid start year outside the hundred listed years gets its
    // own row. The returned list is kept for SelectDate, RefreshDayList and ReadDate.
    Years = FillYearList(dialog, entry.DOBYear);

    const platform::WindowHandle description = Item(dialog, DescriptionFieldId);
    const platform::WindowHandle taskText = Item(dialog, TaskTextFieldId);
    platform::SetWindowText(description, entry.Description.View());
    // Runs only after all three date lists are filled, so every row it selects exists.
    SelectDate(dialog, entry, Years);
    platform::SetCheckState(Item(dialog, TaskCheckBoxId), EntryMarks::Of(entry).Task
                                                              ? platform::CheckChecked
                                                              : platform::CheckUnchecked);
    platform::SetWindowText(taskText, entry.TaskText.View());
    // An unlisted stored period selects the "14 days before" row, so OK later saves 14 for it.
    platform::SetListSelection(addTask, TaskPeriodIndex(entry.SchedulePeriod));
    // Enabling follows the check state set just above, so an entry without a task opens with its
    // task controls off but still filled.
    UpdateTaskControls(dialog);
    // Run as if the month list had changed, so the day list fits the entry's month and year from
    // the start.
    RefreshDayList(dialog, MonthListId, Years);

    platform::SetFocus(description);
    platform::SetEditSelection(description, CaretAtEnd, CaretAtEnd);
    platform::LimitText(description, MaxTextLength);
    platform::LimitText(taskText, MaxTextLength);
}

void OccasionDialog::Clicked(platform::WindowHandle dialog) {
    // Every click comes here; re-reading the task box each time leaves the controls unchanged
    // after clicks elsewhere.
    UpdateTaskControls(dialog);
}

intptr_t OccasionDialog::PressOk(platform::WindowHandle dialog, ReminderEntry& entry) {
    WideString description = FieldText(dialog, DescriptionFieldId);
    const ListedDate date = ReadDate(dialog, Years);
    const bool task = IsTaskChecked(dialog);
    WideString taskText = FieldText(dialog, TaskTextFieldId);
    // Trimming comes before the task check, so a task text of only spaces counts as missing, and
    // the stored texts carry no outer spaces.
    description.Trim();
    taskText.Trim();

    if (TaskTextMissing(task, taskText)) {
        platform::MessageBox(dialog, TaskTextMissingMessage, platform::MessageCaption,
                             WarningFlags);
        // Nothing has been written to the entry yet, so a refused OK leaves it exactly as it was.
        return 0;
    }
    // A selection outside the list's rows maps to 14 days through TaskPeriodAt.
    const int32_t period = TaskPeriodAt(platform::GetListSelection(Item(dialog, AddTaskListId)));
    // The task text and period are kept even while no task is scheduled.
    entry.SetOccasion(description, date.Day, date.Month, date.Year, task, period, taskText);
    // The check runs after SetOccasion so the store judges the new values; a duplicate only warns,
    // and the dialog still closes with 1.
    if (Store.CheckEntry(&entry) == ValidationResult::Duplicate) {
        platform::MessageBox(dialog, DuplicateMessage(EntryType::Occasion), DuplicateCaption,
                             WarningFlags);
    }
    // The 1 given here is what Run returns.
    platform::EndDialog(dialog, 1);
    return 1;
}

}  // namespace fen
