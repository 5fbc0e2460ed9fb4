/*
 * Drives the occasion editor through EditorTest's Open. Open runs the dialog, hands a callback the
 * live window to inspect and operate, and returns the dialog's result, or -2 when the callback
 * ends with the dialog still open. Boxes.Shown records every message box with its owner, text,
 * caption and flags. Each test checks the controls, the boxes shown and what OK wrote into the
 * entry held by Store. Cases cover the first fill, the task box and its rule, the period mapping,
 * trimming, the day list, duplicates, kept start years and the month-first layout.
 */
#include "editors/occasion_dialog.h"

#include <gtest/gtest.h>

#include <vector>

#include "editors/dialog_test_support.h"

namespace fen {
namespace {

using namespace fen::testing;
using platform::WindowHandle;

// The same four controls, in the same order, that UpdateTaskControls switches together.
constexpr int32_t TaskControls[] = {AddTaskListId, TaskTextFieldId, TaskTextLabelId,
                                    AddTaskLabelId};

class OccasionDialogTest : public EditorTest<OccasionDialog> {
protected:
    // Collects the enabled states in TaskControls order, so the result compares directly with
    // AllOn or AllOff.
    static std::vector<bool> TaskControlsEnabled(WindowHandle dialog) {
        std::vector<bool> enabled;
        for (const int32_t id : TaskControls) {
            enabled.push_back(platform::IsWindowEnabled(Control(dialog, id)));
        }
        return enabled;
    }
};

const std::vector<bool> AllOn{true, true, true, true};
const std::vector<bool> AllOff{false, false, false, false};

TEST_F(OccasionDialogTest, NewOccasionOpensEmptyWithTheTaskOff) {
    ReminderEntry& entry = *Store.CreateOccasion(u"#1");
    const intptr_t result = Open(entry, true, [](WindowHandle dialog) {
        EXPECT_EQ(Utf8(platform::GetWindowText(dialog)), "Birthday Item Screen");
        EXPECT_EQ(TextOf(dialog, DescriptionFieldId), "");
        // Day "01", "January" and "Unknown" are what an entry with no date set shows.
        EXPECT_EQ(SelectedText(dialog, DayListId), "01");
        EXPECT_EQ(SelectedText(dialog, MonthListId), "January");
        EXPECT_EQ(SelectedText(dialog, YearListId), "Unknown");
        EXPECT_EQ(CountOf(dialog, DayListId), 31);
        // 101 rows: "Unknown" plus the hundred listed years, with no extra row for year 0.
        EXPECT_EQ(CountOf(dialog, YearListId), 101);
        EXPECT_FALSE(IsChecked(dialog, TaskCheckBoxId));
        EXPECT_EQ(TextOf(dialog, TaskCheckBoxId), "Schedule task ");
        EXPECT_EQ(TextOf(dialog, TaskTextFieldId), "");
        EXPECT_EQ(CountOf(dialog, AddTaskListId), 4);
        // Only period 7 selects this row, so a newly created occasion holds 7.
        EXPECT_EQ(SelectedText(dialog, AddTaskListId), "7 days before");
        EXPECT_EQ(TaskControlsEnabled(dialog), AllOff);
        // The focus shows once the dialog is the active window.
        platform::SetForegroundWindow(dialog);
        platform::PumpMessages();
        EXPECT_EQ(platform::GetFocus(), Control(dialog, DescriptionFieldId));
        platform::PressOkForTesting(dialog);
    });
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(Boxes.Shown.empty());
    // OK with an empty description still closes without a box; the store's check afterwards
    // reports the missing name, which the dialog leaves to its caller.
    EXPECT_EQ(Store.CheckEntry(&entry), ValidationResult::NameMissing);
}

TEST_F(OccasionDialogTest, TaskBoxSwitchesTheTaskControlsTogetherAndKeepsTheirContents) {
    ReminderEntry& entry = *Store.CreateOccasion(u"#1");
    Open(entry, true, [](WindowHandle dialog) {
        platform::ClickForTesting(Control(dialog, TaskCheckBoxId));
        EXPECT_EQ(TaskControlsEnabled(dialog), AllOn);
        Type(dialog, TaskTextFieldId, u"buy flowers");
        Choose(dialog, AddTaskListId, u"10 days before");
        // Clearing the box only disables the task controls; the typed text and chosen period
        // remain.
        platform::ClickForTesting(Control(dialog, TaskCheckBoxId));
        EXPECT_EQ(TaskControlsEnabled(dialog), AllOff);
        EXPECT_EQ(TextOf(dialog, TaskTextFieldId), "buy flowers");
        EXPECT_EQ(SelectedText(dialog, AddTaskListId), "10 days before");
        // Other clicks and list changes leave the dialog open and the task controls as they are.
        Choose(dialog, MonthListId, u"April");
        EXPECT_EQ(TaskControlsEnabled(dialog), AllOff);
        EXPECT_TRUE(platform::IsWindow(dialog));
        platform::PressOkForTesting(dialog);
    });
}

TEST_F(OccasionDialogTest, CheckedTaskNeedsATaskText) {
    ReminderEntry& entry = *Store.CreateOccasion(u"#1");
    entry.SetOccasion(u"Anniversary", 3, 3, 2000, false, 7, u"");
    // Kept to prove that a refused OK writes nothing.
    const ReminderEntry before = entry;

    // Spaces only: the message, and the dialog stays open with the entry untouched.
    WindowHandle opened = WindowHandle::None;
    const intptr_t refused = Open(entry, false, [&](WindowHandle dialog) {
        opened = dialog;
        // Type adds to the field's text, so the description becomes "Anniversary changed" in the
        // field only.
        Type(dialog, DescriptionFieldId, u" changed");
        platform::ClickForTesting(Control(dialog, TaskCheckBoxId));
        Type(dialog, TaskTextFieldId, u"   ");
        platform::PressOkForTesting(dialog);
        EXPECT_TRUE(platform::IsWindowVisible(dialog));
    });
    // The callback returns while the refusal keeps the window open, so Open reports -2.
    EXPECT_EQ(refused, -2) << "still open when the user stopped";
    ASSERT_EQ(Boxes.Shown.size(), 1u);
    EXPECT_EQ(Boxes.Shown[0].Owner, opened);
    EXPECT_EQ(Utf8(Boxes.Shown[0].Text),
              "Please enter a task description or clear the task checkbox.");
    EXPECT_EQ(Utf8(Boxes.Shown[0].Caption), "Fennimore");
    EXPECT_EQ(Boxes.Shown[0].Flags, 48u);
    // Description and flags still match the copy because PressOk returned before SetOccasion.
    EXPECT_EQ(entry.Description, before.Description);
    EXPECT_EQ(entry.ScheduleFlags, before.ScheduleFlags);

    struct Case {
        const char* name;
        bool clearBox;
        const char16_t* taskText;
        int32_t expectedFlags;
        const char* expectedText;
    };
    // Each case starts from an entry with no task and empty task text, then takes one of the two
    // ways out of the refusal.
    const Case cases[] = {
        {"a task text typed", false, u"  order cake ", ScheduleTask, "order cake"},
        {"the box cleared", true, u"", 0, ""},
    };
    for (const Case& c : cases) {
        Boxes.Shown.clear();
        const intptr_t result = Open(entry, false, [&](WindowHandle dialog) {
            platform::ClickForTesting(Control(dialog, TaskCheckBoxId));
            platform::PressOkForTesting(dialog);
            // Pressing OK with the box checked and no text always gives exactly one refusal first.
            EXPECT_EQ(Boxes.Shown.size(), 1u) << c.name << ": refused first";
            if (c.clearBox) platform::ClickForTesting(Control(dialog, TaskCheckBoxId));
            // With the box cleared, typing the empty string leaves the field empty.
            Type(dialog, TaskTextFieldId, c.taskText);
            platform::PressOkForTesting(dialog);
        });
        EXPECT_EQ(result, 1) << c.name;
        // Still one box: the second OK passes the task rule, and "Anniversary" has no duplicate.
        EXPECT_EQ(Boxes.Shown.size(), 1u) << c.name;
        EXPECT_EQ(entry.ScheduleFlags, c.expectedFlags) << c.name;
        EXPECT_EQ(entry.TaskText.ToUtf8(), c.expectedText) << c.name;
        // Resets the entry, since the successful OK wrote it.
        entry.SetOccasion(u"Anniversary", 3, 3, 2000, false, 7, u"");
    }
}

// Closing the window is the caption's OK, with the task rule: a checked task without text keeps
// the window open.
TEST_F(OccasionDialogTest, ClosingTheWindowIsOk) {
    ReminderEntry& entry = *Store.CreateOccasion(u"#1");
    const intptr_t result = Open(entry, true, [this](WindowHandle dialog) {
        Type(dialog, DescriptionFieldId, u"party");
        platform::ClickForTesting(Control(dialog, TaskCheckBoxId));
        // The first close, with a checked task and no text, is refused like OK: one box, window
        // still visible.
        platform::SendMessage(dialog, platform::MsgClose, 0, 0);
        EXPECT_EQ(Boxes.Shown.size(), 1u);
        EXPECT_TRUE(platform::IsWindowVisible(dialog));
        Type(dialog, TaskTextFieldId, u"cake");
        // With a task text typed, the second close goes through, and the typed values are stored.
        platform::SendMessage(dialog, platform::MsgClose, 0, 0);
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(entry.Description.ToUtf8(), "party");
    EXPECT_EQ(entry.TaskText.ToUtf8(), "cake");
    EXPECT_EQ(entry.ScheduleFlags, ScheduleTask);
}

TEST_F(OccasionDialogTest, AddTaskListMapsToThePeriod) {
    struct Case {
        const char* name;
        int32_t stored;
        const char* shown;
        int32_t saved;
    };
    // Only 3, 7, 10 and 14 are listed. Any other stored period shows as 14 days, and OK then saves
    // 14, so opening and confirming replaces it.
    const Case cases[] = {
        {"3", 3, "3 days before", 3},     {"7", 7, "7 days before", 7},
        {"10", 10, "10 days before", 10}, {"14", 14, "14 days before", 14},
        {"0", 0, "14 days before", 14},   {"1", 1, "14 days before", 14},
        {"30", 30, "14 days before", 14}, {"negative", -3, "14 days before", 14},
    };
    for (const Case& c : cases) {
        ReminderEntry& entry = *Store.CreateOccasion(u"#1");
        entry.SetOccasion(u"Party", 1, 5, 0, true, c.stored, u"Invite");
        Open(entry, false, [&](WindowHandle dialog) {
            EXPECT_TRUE(IsChecked(dialog, TaskCheckBoxId)) << c.name;
            EXPECT_EQ(TaskControlsEnabled(dialog), AllOn) << c.name;
            EXPECT_EQ(SelectedText(dialog, AddTaskListId), c.shown) << c.name;
            platform::PressOkForTesting(dialog);
        });
        EXPECT_EQ(entry.SchedulePeriod, c.saved) << c.name;
        // Each case removes its entry before the next creates another under "#1".
        Store.RemoveEntry(&entry);
    }
}

TEST_F(OccasionDialogTest, ClearTaskBoxStillStoresTaskTextAndPeriod) {
    ReminderEntry& entry = *Store.CreateOccasion(u"#1");
    // The task is off, but text and period are already stored; they show in the disabled controls.
    entry.SetOccasion(u"Party", 1, 5, 0, false, 7, u"Invite");
    Open(entry, false, [](WindowHandle dialog) {
        EXPECT_EQ(TextOf(dialog, TaskTextFieldId), "Invite");
        EXPECT_EQ(TaskControlsEnabled(dialog), AllOff);
        platform::ClickForTesting(Control(dialog, TaskCheckBoxId));
        Choose(dialog, AddTaskListId, u"3 days before");
        Type(dialog, TaskTextFieldId, u" guests");
        platform::ClickForTesting(Control(dialog, TaskCheckBoxId));
        platform::PressOkForTesting(dialog);
    });
    // Box cleared again before OK, so no task is set, yet the edited text and period are saved.
    EXPECT_EQ(entry.ScheduleFlags, 0);
    EXPECT_EQ(entry.TaskText.ToUtf8(), "Invite guests");
    EXPECT_EQ(entry.SchedulePeriod, 3);
}

TEST_F(OccasionDialogTest, OkStoresTheOccasionAsTyped) {
    ReminderEntry& entry = *Store.CreateOccasion(u"#1");
    Open(entry, true, [](WindowHandle dialog) {
        Type(dialog, DescriptionFieldId, u"  party night ");
        Choose(dialog, MonthListId, u"April");
        // April leaves 30 day rows, so "30" can be chosen next.
        EXPECT_EQ(CountOf(dialog, DayListId), 30);
        Choose(dialog, DayListId, u"30");
        Choose(dialog, YearListId, u"2003");
        platform::PressOkForTesting(dialog);
    });
    EXPECT_EQ(entry.Type, EntryType::Occasion);
    // Both ends are trimmed, and the lower-case text stays as typed.
    EXPECT_EQ(entry.Description.ToUtf8(), "party night") << "no capitals, spaces trimmed";
    EXPECT_EQ(entry.DOBDay, 30);
    EXPECT_EQ(entry.DOBMonth, 4);
    EXPECT_EQ(entry.DOBYear, 2003);
    // The untouched period list keeps the new entry's 7.
    EXPECT_EQ(entry.SchedulePeriod, 7);
    // An occasion stores its description only; the name fields stay empty.
    EXPECT_TRUE(entry.FirstName.IsEmpty());
}

TEST_F(OccasionDialogTest, DayListFollowsMonthAndStartYear) {
    struct Case {
        const char* name;
        const char16_t* year;
        const char16_t* month;
        int32_t expectedDays;
    };
    // February without a start year keeps 29 days so a leap-day occasion stays possible; 2000 is a
    // leap year and 2003 is not.
    const Case cases[] = {
        {"April", u"Unknown", u"April", 30},
        {"February, no start year", u"Unknown", u"February", 29},
        {"February 2000", u"2000", u"February", 29},
        {"February 2003", u"2003", u"February", 28},
    };
    for (const Case& c : cases) {
        ReminderEntry& entry = *Store.CreateOccasion(u"#1");
        Open(entry, true, [&](WindowHandle dialog) {
            Choose(dialog, YearListId, c.year);
            Choose(dialog, MonthListId, c.month);
            EXPECT_EQ(CountOf(dialog, DayListId), c.expectedDays) << c.name;
            platform::PressOkForTesting(dialog);
        });
        Store.RemoveEntry(&entry);
    }
}

TEST_F(OccasionDialogTest, DuplicateDescriptionIsReportedOnlyWithTheSameCase) {
    ReminderEntry& existing = *Store.CreateOccasion(u"#1");
    existing.SetOccasion(u"Party", 1, 5, 0, false, 7, u"");
    ReminderEntry& birthday = *Store.CreateBirthday(u"#2");
    // A birthday whose name parts read "Office Day" must not count as an occasion with that
    // description.
    birthday.SetBirthday(u"Office", u"Day", 1, 1, 0, false, false);

    struct Case {
        const char* name;
        const char16_t* description;
        bool duplicate;
    };
    const Case cases[] = {
        {"same text", u"Party", true},
        {"same after trimming", u" Party ", true},
        {"different case", u"party", false},
        {"a birthday's name", u"Office Day", false},
    };
    for (const Case& c : cases) {
        Boxes.Shown.clear();
        ReminderEntry& entry = *Store.CreateOccasion(u"#3");
        const intptr_t result = Open(entry, true, [&](WindowHandle dialog) {
            Type(dialog, DescriptionFieldId, c.description);
            platform::PressOkForTesting(dialog);
        });
        // A duplicate only warns; OK still closes with 1.
        EXPECT_EQ(result, 1) << c.name;
        ASSERT_EQ(Boxes.Shown.size(), c.duplicate ? 1u : 0u) << c.name;
        if (c.duplicate) {
            EXPECT_EQ(Utf8(Boxes.Shown[0].Text),
                      "An occasion with this description already exists. This item will not be "
                      "saved.");
            EXPECT_EQ(Utf8(Boxes.Shown[0].Caption), "Duplicate item");
            EXPECT_EQ(Boxes.Shown[0].Flags, 48u);
        }
        Store.RemoveEntry(&entry);
    }
}

TEST_F(OccasionDialogTest, StartYearAheadOrLongAgoIsKept) {
    struct Case {
        const char* name;
        int32_t year;
    };
    // The years far ahead and far back get their own row when the hundred-year window misses them.
    // Year 0 shows "Unknown", and OK without touching the list brings each back unchanged.
    const Case cases[] = {{"starts in 2030", 2030}, {"started 1901", 1901}, {"no year", 0}};
    for (const Case& c : cases) {
        ReminderEntry& entry = *Store.CreateOccasion(u"#1");
        entry.SetOccasion(u"Jubilee", 1, 7, c.year, false, 7, u"");
        Open(entry, false, [&](WindowHandle dialog) {
            EXPECT_EQ(SelectedText(dialog, YearListId),
                      c.year == 0 ? "Unknown" : std::to_string(c.year))
                << c.name;
            platform::PressOkForTesting(dialog);
        });
        EXPECT_EQ(entry.DOBYear, c.year) << c.name;
        Store.RemoveEntry(&entry);
    }
}

TEST_F(OccasionDialogTest, MonthFirstLayoutPutsTheMonthListFirst) {
    // The en_US locale gives the month-first template.
    platform::LocaleGuard locale("en_US");
    ReminderEntry& entry = *Store.CreateOccasion(u"#1");
    Open(entry, true, [](WindowHandle dialog) {
        const platform::Rect day = platform::GetWindowRect(Control(dialog, DayListId));
        const platform::Rect month = platform::GetWindowRect(Control(dialog, MonthListId));
        const platform::Rect year = platform::GetWindowRect(Control(dialog, YearListId));
        EXPECT_LT(month.Left, day.Left);
        // The month list sits left of the day list and lines up with the year list.
        EXPECT_EQ(month.Left, year.Left);
        platform::PressOkForTesting(dialog);
    });
}

}  // namespace
}  // namespace fen
