#include "editors/occasion_dialog.h"

#include "base/wide_string.h"
#include "data/entry_store.h"
#include "data/occurrence_calendar.h"
#include "editors/date_lists.h"
#include "editors/editor_title_strip.h"
#include "editors/refresh_day_list.h"
#include "editors/task_periods.h"
#include "platform/language/language.h"
#include "platform/window/accessibility.h"
#include "platform/window/dialog.h"
#include "platform/window/message_box.h"
#include "platform/window/messages.h"
#include "platform/window/window.h"
#include "resources/editor_dialog_ids.h"

namespace fen {

namespace {

constexpr EditorTitleStrip TitleStrip{FEN_TR("Editor", "New Occasion"),
                                      FEN_TR("Editor", "Edit Occasion")};
// Selecting from 50 to 50 puts the caret after any text the field can hold.
constexpr int32_t CaretAtEnd = 50;
// Room for any text the field gives back; the field itself holds at most MaxTextLength.
constexpr int32_t TextBufferUnits = 256;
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

intptr_t OccasionDialog::Run(platform::WindowHandle owner, ReminderEntry& entry, bool isNew) {
    Entry = &entry;
    IsNew = isNew;
    const int32_t templateId =
        IsMonthFirstLocale() ? OccasionMonthFirstTemplate : OccasionDayFirstTemplate;
    const intptr_t result = Host.Run(templateId, owner);
    Entry = nullptr;
    return result;
}

intptr_t OccasionDialog::HandleMessage(platform::WindowHandle dialog, uint32_t message,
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
            const uint32_t notification = platform::HighWord(wParam);
            if (notification == platform::NotifySelectionChanged) {
                RefreshDayList(dialog, id, Years);
            } else if (notification == platform::NotifyClicked) {
                UpdateTaskControls(dialog);
            }
            return 0;
        }
        default:
            return 0;
    }
}

void OccasionDialog::Initialise(platform::WindowHandle dialog) {
    platform::MenuBarRequest menuBar;
    menuBar.Owner = dialog;
    menuBar.Flags = platform::MenuBarEmpty;
    platform::CreateMenuBar(menuBar);

    FillMonthList(dialog);
    const platform::WindowHandle addTask = Item(dialog, AddTaskListId);
    for (int32_t index = 0; index < TaskPeriodCount; ++index) {
        platform::AddListItem(addTask, TaskPeriodText(index).View());
    }
    FillDayList(dialog);
    Years = FillYearList(dialog, Entry->DOBYear);

    const platform::WindowHandle description = Item(dialog, DescriptionFieldId);
    const platform::WindowHandle taskText = Item(dialog, TaskTextFieldId);
    platform::SetWindowText(description, Entry->Description.View());
    SelectDate(dialog, *Entry, Years);
    platform::SetCheckState(Item(dialog, TaskCheckBoxId), Entry->ScheduleFlags == ScheduleTask
                                                              ? platform::CheckChecked
                                                              : platform::CheckUnchecked);
    platform::SetWindowText(taskText, Entry->TaskText.View());
    platform::SetListSelection(addTask, TaskPeriodIndex(Entry->SchedulePeriod));
    UpdateTaskControls(dialog);
    RefreshDayList(dialog, MonthListId, Years);

    platform::SetFocus(description);
    platform::SetEditSelection(description, CaretAtEnd, CaretAtEnd);
    platform::LimitText(description, MaxTextLength);
    platform::LimitText(taskText, MaxTextLength);
}

intptr_t OccasionDialog::PressOk(platform::WindowHandle dialog) {
    WideString description = FieldText(dialog, DescriptionFieldId);
    const ListedDate date = ReadDate(dialog, Years);
    const bool task = IsTaskChecked(dialog);
    WideString taskText = FieldText(dialog, TaskTextFieldId);
    description.Trim();
    taskText.Trim();

    if (task && taskText.IsEmpty()) {
        platform::MessageBox(
            dialog,
            FEN_TR("Message", "Please enter a task description or clear the task checkbox."),
            u"Fennimore", WarningFlags);
        return 0;
    }
    const int32_t period = TaskPeriodAt(platform::GetListSelection(Item(dialog, AddTaskListId)));
    // The task text and period are kept even while no task is scheduled.
    Entry->SetOccasion(description, date.Day, date.Month, date.Year, task, period, taskText);
    if (Store.CheckEntry(Entry) == ValidationResult::Duplicate) {
        platform::MessageBox(
            dialog,
            FEN_TR(
                "Message",
                "An occasion with this description already exists. This item will not be saved."),
            FEN_TR("Message", "Duplicate item"), WarningFlags);
    }
    platform::EndDialog(dialog, 1);
    return 1;
}

}  // namespace fen
