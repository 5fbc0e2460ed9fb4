/*
 * Drives the birthday editor through the EditorTest fixture. Open runs the dialog for an entry of
 * the store and calls the given function while it is open; that function must close it, mostly
 * with PressOkForTesting. The fixture's Boxes records message boxes instead of showing them, and
 * helpers such as Choose, Type, TextOf and SelectedText act on controls by id. Most tests create
 * entry #1, run one case and remove the entry again, so the next case starts with the same store.
 */
#include "editors/birthday_dialog.h"

#include <gtest/gtest.h>

#include <vector>

#include "editors/capitalising_edit.h"
#include "editors/dialog_test_support.h"

namespace fen {
namespace {

using namespace fen::testing;
using platform::WindowHandle;

// Has no members of its own; the fixture supplies Store, Boxes and the helpers for this dialog
// type.
class BirthdayDialogTest : public EditorTest<BirthdayDialog> {};

TEST_F(BirthdayDialogTest, NewBirthdayOpensEmpty) {
    ReminderEntry& entry = *Store.CreateBirthday(u"#1");
    // Open returns the value the dialog ended with.
    const intptr_t result = Open(entry, true, [](WindowHandle dialog) {
        EXPECT_EQ(Utf8(platform::GetWindowText(dialog)), "Birthday Item Screen");
        EXPECT_EQ(TextOf(dialog, FirstNameFieldId), "");
        EXPECT_EQ(TextOf(dialog, LastNameFieldId), "");
        EXPECT_EQ(SelectedText(dialog, DayListId), "01");
        EXPECT_EQ(SelectedText(dialog, MonthListId), "January");
        EXPECT_EQ(SelectedText(dialog, YearListId), "Unknown");
        EXPECT_FALSE(IsChecked(dialog, CardCheckBoxId));
        EXPECT_FALSE(IsChecked(dialog, GiftCheckBoxId));
        // January with an unknown year has 31 days. The year list holds Unknown at index 0,
        // followed by 100 years, newest first.
        EXPECT_EQ(CountOf(dialog, DayListId), 31);
        EXPECT_EQ(CountOf(dialog, MonthListId), 12);
        EXPECT_EQ(Utf8(platform::GetListItemText(Control(dialog, MonthListId), 11)), "December");
        // ASSERT stops the test before items 1 and 100 are read from a list that is too short.
        ASSERT_EQ(CountOf(dialog, YearListId), 101);
        EXPECT_EQ(Utf8(platform::GetListItemText(Control(dialog, YearListId), 1)), "2026");
        EXPECT_EQ(Utf8(platform::GetListItemText(Control(dialog, YearListId), 100)), "1927");
        // The focus shows once the dialog is the active window.
        platform::SetForegroundWindow(dialog);
        platform::PumpMessages();
        EXPECT_EQ(platform::GetFocus(), Control(dialog, FirstNameFieldId));
        platform::PressOkForTesting(dialog);
    });
    EXPECT_EQ(result, 1);
    // Both names empty: no message; the caller finds the entry nameless and drops it.
    EXPECT_TRUE(Boxes.Shown.empty());
    // The empty names still reached the entry through SetBirthday. The store reports the missing
    // name, and PressOk does not announce it.
    EXPECT_EQ(Store.CheckEntry(&entry), ValidationResult::NameMissing);
}

// Each step chooses one item as the user would and then looks at the day list.
TEST_F(BirthdayDialogTest, DayListFollowsMonthAndYear) {
    // One user action: which list, which item text to choose, and the day list's count and
    // selection expected right after the choice.
    struct Step {
        int32_t list;
        const char16_t* item;
        int32_t expectedCount;
        const char* expectedDay;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    // Traced: with day 31 chosen, April shrinks the list to 30 and moves the selection to 30.
    // Going back to January restores 31 days but keeps 30, because the earlier day is not
    // remembered. February with an Unknown year offers 29 days, since year 0 counts as leap, and
    // 2003 cuts it to 28.
    const Case cases[] = {
        {"31st into April and back",
         {{DayListId, u"31", 31, "31"},
          {MonthListId, u"April", 30, "30"},
          {MonthListId, u"January", 31, "30"}}},
        {"February with unknown year, then 2003 and 2004",
         {{DayListId, u"29", 31, "29"},
          {MonthListId, u"February", 29, "29"},
          {YearListId, u"2003", 28, "28"},
          {YearListId, u"2004", 29, "28"},
          {YearListId, u"Unknown", 29, "28"}}},
        {"February 2000 and 2003",
         {{YearListId, u"2000", 31, "01"},
          {MonthListId, u"February", 29, "01"},
          {YearListId, u"2003", 28, "01"},
          {MonthListId, u"March", 31, "01"}}},
        {"30th into February 2003",
         {{YearListId, u"2003", 31, "01"},
          {DayListId, u"30", 31, "30"},
          {MonthListId, u"February", 28, "28"},
          {MonthListId, u"November", 30, "28"}}},
    };
    for (const Case& c : cases) {
        ReminderEntry& entry = *Store.CreateBirthday(u"#1");
        Open(entry, true, [&](WindowHandle dialog) {
            for (size_t i = 0; i < c.steps.size(); ++i) {
                const Step& step = c.steps[i];
                Choose(dialog, step.list, step.item);
                EXPECT_EQ(CountOf(dialog, DayListId), step.expectedCount) << c.name << " #" << i;
                EXPECT_EQ(SelectedText(dialog, DayListId), step.expectedDay) << c.name << " #" << i;
            }
            // The last item reads as the count written with two digits, so the list always ends on
            // the month's last day.
            const int32_t count = CountOf(dialog, DayListId);
            EXPECT_EQ(Utf8(platform::GetListItemText(Control(dialog, DayListId), count - 1)),
                      WideString::FromNumber(count, 2).ToUtf8())
                << c.name << ": the last day is the month's length";
        });
        // Removing the entry lets the next case use key #1 again.
        Store.RemoveEntry(&entry);
    }
}

// The entry's date and reminder choices are set before the dialog opens, with bit 1 of flags as
// the card and bit 2 as the gift. Pressing OK without touching anything must write back the same
// date and flags, including 29 February with an Unknown year.
TEST_F(BirthdayDialogTest, OpeningShowsTheEntryWithItsMonthsDays) {
    struct Case {
        const char* name;
        int32_t day, month, year, flags;
        const char* dayText;
        const char* monthText;
        const char* yearText;
        int32_t days;
        bool card, gift;
    };
    const Case cases[] = {
        {"30 April 1980, card", 30, 4, 1980, 1, "30", "April", "1980", 30, true, false},
        {"29 February 2004, gift", 29, 2, 2004, 2, "29", "February", "2004", 29, false, true},
        {"28 February 2003, both", 28, 2, 2003, 3, "28", "February", "2003", 28, true, true},
        {"29 February, year unknown", 29, 2, 0, 0, "29", "February", "Unknown", 29, false, false},
    };
    for (const Case& c : cases) {
        ReminderEntry& entry = *Store.CreateBirthday(u"#1");
        entry.SetBirthday(u"Ann", u"Lee", c.day, c.month, c.year, (c.flags & 1) != 0,
                          (c.flags & 2) != 0);
        Open(entry, false, [&](WindowHandle dialog) {
            EXPECT_EQ(TextOf(dialog, FirstNameFieldId), "Ann") << c.name;
            EXPECT_EQ(TextOf(dialog, LastNameFieldId), "Lee") << c.name;
            EXPECT_EQ(SelectedText(dialog, DayListId), c.dayText) << c.name;
            EXPECT_EQ(SelectedText(dialog, MonthListId), c.monthText) << c.name;
            EXPECT_EQ(SelectedText(dialog, YearListId), c.yearText) << c.name;
            EXPECT_EQ(CountOf(dialog, DayListId), c.days) << c.name;
            EXPECT_EQ(IsChecked(dialog, CardCheckBoxId), c.card) << c.name;
            EXPECT_EQ(IsChecked(dialog, GiftCheckBoxId), c.gift) << c.name;
            platform::PressOkForTesting(dialog);
        });
        EXPECT_EQ(entry.DOBDay, c.day) << c.name;
        EXPECT_EQ(entry.DOBMonth, c.month) << c.name;
        EXPECT_EQ(entry.DOBYear, c.year) << c.name;
        EXPECT_EQ(entry.ScheduleFlags, c.flags) << c.name;
        Store.RemoveEntry(&entry);
    }
}

// The locale guard sets the user's date format: en_US puts the month list left of the day list,
// and the other locales put the day first. Either way, the year list and the first name field line
// up with whichever list is leftmost.
TEST_F(BirthdayDialogTest, LayoutFollowsTheDateOrderOfTheLocale) {
    struct Case {
        const char* locale;
        bool monthFirst;
    };
    const Case cases[] = {{"en_GB", false}, {"de_DE", false}, {"en_US", true}};
    for (const Case& c : cases) {
        platform::LocaleGuard locale(c.locale);
        ReminderEntry& entry = *Store.CreateBirthday(u"#1");
        Open(entry, true, [&](WindowHandle dialog) {
            const platform::Rect day = platform::GetWindowRect(Control(dialog, DayListId));
            const platform::Rect month = platform::GetWindowRect(Control(dialog, MonthListId));
            const platform::Rect year = platform::GetWindowRect(Control(dialog, YearListId));
            EXPECT_EQ(month.Left < day.Left, c.monthFirst) << c.locale;
            EXPECT_EQ(std::min(day.Left, month.Left), year.Left) << c.locale;
            EXPECT_EQ(day.Top, month.Top) << c.locale;
            // Whichever list comes first takes the place at the left edge of the fields.
            const platform::Rect name = platform::GetWindowRect(Control(dialog, FirstNameFieldId));
            EXPECT_EQ(std::min(day.Left, month.Left), name.Left) << c.locale;
            platform::PressOkForTesting(dialog);
        });
        Store.RemoveEntry(&entry);
    }
}

TEST_F(BirthdayDialogTest, TypedNamesStartWithCapitals) {
    struct Case {
        const char* name;
        int32_t field;
        const char16_t* existing;
        const char16_t* typed;
        const char* expected;
    };
    // Backspace clears the pending capital, so b typed after deleting A stays lower case. When the
    // field already holds Ann and the caret is at its end, the first letter typed is still
    // capitalised, because the flag is raised at every opening.
    const Case cases[] = {
        {"two words", FirstNameFieldId, u"", u"mary ann", "Mary Ann"},
        {"backspace clears the flag", FirstNameFieldId, u"", u"a\bb", "b"},
        {"flags are set at every opening", FirstNameFieldId, u"Ann", u"e", "AnnE"},
        {"last name field too", LastNameFieldId, u"", u"van der berg", "Van Der Berg"},
        {"capitals and other letters stay", LastNameFieldId, u"", u"o'neil 1st élan",
         "O'neil 1st élan"},
        {"leading spaces", FirstNameFieldId, u"", u"  x", "  X"},
    };
    for (const Case& c : cases) {
        ReminderEntry& entry = *Store.CreateBirthday(u"#1");
        entry.SetBirthday(c.field == FirstNameFieldId ? c.existing : u"",
                          c.field == LastNameFieldId ? c.existing : u"", 1, 1, 0, false, false);
        // Opened as an edit, so the existing text is shown in the field.
        Open(entry, false, [&](WindowHandle dialog) {
            // The dialog puts the caret at the end of the first name; the last name's is ours.
            if (c.field == LastNameFieldId) {
                platform::SetEditSelection(Control(dialog, c.field), 50, 50);
            }
            Type(dialog, c.field, c.typed);
            EXPECT_EQ(TextOf(dialog, c.field), c.expected) << c.name;
            platform::PressOkForTesting(dialog);
        });
        Store.RemoveEntry(&entry);
    }
}

// Each field keeps its own flag. The space ending "ann " raises the first name's flag, typing
// "lee" in the last name uses up only that field's flag, and m typed back in the first name
// becomes M.
TEST_F(BirthdayDialogTest, EachNameFieldKeepsItsOwnFlag) {
    ReminderEntry& entry = *Store.CreateBirthday(u"#1");
    Open(entry, true, [&](WindowHandle dialog) {
        Type(dialog, FirstNameFieldId, u"ann ");
        Type(dialog, LastNameFieldId, u"lee");
        Type(dialog, FirstNameFieldId, u"m");
        EXPECT_EQ(TextOf(dialog, FirstNameFieldId), "Ann M");
        EXPECT_EQ(TextOf(dialog, LastNameFieldId), "Lee");
        platform::PressOkForTesting(dialog);
    });
    // The records outlive the dialog; both fields of that dialog were entered in the map.
    EXPECT_FALSE(FirstNameEdit().CapitaliseNext);
    EXPECT_EQ(entry.DisplayName().ToUtf8(), "Ann M Lee");
}

// Hooking the already hooked first name once more must not change typing: ann still gets a single
// capital.
TEST_F(BirthdayDialogTest, HookingAFieldAgainKeepsOneHook) {
    ReminderEntry& entry = *Store.CreateBirthday(u"#1");
    Open(entry, true, [](WindowHandle dialog) {
        const WindowHandle field = Control(dialog, FirstNameFieldId);
        FirstNameEdit().Hook(field);
        Type(dialog, FirstNameFieldId, u"ann");
        EXPECT_EQ(TextOf(dialog, FirstNameFieldId), "Ann");
        platform::PressOkForTesting(dialog);
    });
}

// Closing the window is the caption's OK: the values are taken as if OK had been pressed.
TEST_F(BirthdayDialogTest, ClosingTheWindowIsOk) {
    ReminderEntry& entry = *Store.CreateBirthday(u"#1");
    const intptr_t result = Open(entry, true, [](WindowHandle dialog) {
        Type(dialog, FirstNameFieldId, u"ann");
        // Sending the close message instead of pressing OK still runs PressOk, so the typed name
        // is stored capitalised and the result is 1.
        platform::SendMessage(dialog, platform::MsgClose, 0, 0);
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(entry.FirstName.ToUtf8(), "Ann");
}

// Trimming removes only outer spaces, and the card and gift boxes map to flag bits 1 and 2. With
// 17 March 1990 chosen, the coming birthday is the 37th.
TEST_F(BirthdayDialogTest, OkStoresTrimmedNamesAndReminderChoices) {
    struct Case {
        const char* name;
        const char16_t* first;
        const char16_t* last;
        bool card;
        bool gift;
        const char* expectedFirst;
        const char* expectedLast;
        int32_t expectedFlags;
    };
    const Case cases[] = {
        {"spaces around", u" Ann ", u"  Lee  ", false, false, "Ann", "Lee", 0},
        {"card only", u"Ann", u"", true, false, "Ann", "", 1},
        {"gift only", u"", u"Lee", false, true, "", "Lee", 2},
        {"both", u"Ann", u"Lee", true, true, "Ann", "Lee", 3},
        {"inner spaces stay", u"Mary  Ann", u"", false, false, "Mary  Ann", "", 0},
    };
    for (const Case& c : cases) {
        ReminderEntry& entry = *Store.CreateBirthday(u"#1");
        Open(entry, true, [&](WindowHandle dialog) {
            // SetWindowText bypasses the capitalising hook, so the names arrive exactly as
            // written.
            platform::SetWindowText(Control(dialog, FirstNameFieldId), c.first);
            platform::SetWindowText(Control(dialog, LastNameFieldId), c.last);
            if (c.card) platform::ClickForTesting(Control(dialog, CardCheckBoxId));
            if (c.gift) platform::ClickForTesting(Control(dialog, GiftCheckBoxId));
            Choose(dialog, DayListId, u"17");
            Choose(dialog, MonthListId, u"March");
            Choose(dialog, YearListId, u"1990");
            platform::PressOkForTesting(dialog);
        });
        EXPECT_EQ(entry.Type, EntryType::Birthday) << c.name;
        EXPECT_EQ(entry.FirstName.ToUtf8(), c.expectedFirst) << c.name;
        EXPECT_EQ(entry.LastName.ToUtf8(), c.expectedLast) << c.name;
        EXPECT_EQ(entry.ScheduleFlags, c.expectedFlags) << c.name;
        EXPECT_EQ(entry.DOBDay, 17) << c.name;
        EXPECT_EQ(entry.DOBMonth, 3) << c.name;
        EXPECT_EQ(entry.DOBYear, 1990) << c.name;
        // SetBirthday also computed the days to go: 17 March is 275 days after 15 June 2026.
        EXPECT_EQ(entry.DaysToGo, 275) << c.name;
        EXPECT_EQ(entry.AgeAtNext, 37) << c.name;
        Store.RemoveEntry(&entry);
    }
    // None of these names collides with another birthday, so no box appears in any case.
    EXPECT_TRUE(Boxes.Shown.empty());
}

// The birthday Ann Lee and an occasion described as Ann Bo are in the store before every case.
TEST_F(BirthdayDialogTest, DuplicateNameIsReportedOnlyForTheSameDisplayName) {
    ReminderEntry& existing = *Store.CreateBirthday(u"#1");
    existing.SetBirthday(u"Ann", u"Lee", 1, 1, 0, false, false);
    ReminderEntry& occasion = *Store.CreateOccasion(u"#2");
    occasion.SetOccasion(u"Ann Bo", 1, 1, 0, false, 7, u"");

    struct Case {
        const char* name;
        const char16_t* first;
        const char16_t* last;
        bool duplicate;
    };
    // The check compares display names after trimming and is case sensitive, so ann lee is no
    // duplicate. A birthday named Ann Bo does not collide with the occasion's description Ann Bo.
    const Case cases[] = {
        {"same names", u"Ann", u"Lee", true},
        {"same display name split differently", u"Ann Lee", u"", true},
        {"spaces trimmed first", u" Ann", u"Lee ", true},
        {"different case", u"ann", u"lee", false},
        {"another name", u"Ann", u"Lea", false},
        {"an occasion's description", u"Ann", u"Bo", false},
    };
    for (const Case& c : cases) {
        // Cleared so that each case counts only its own boxes.
        Boxes.Shown.clear();
        ReminderEntry& entry = *Store.CreateBirthday(u"#3");
        WindowHandle shownFrom = WindowHandle::None;
        const intptr_t result = Open(entry, true, [&](WindowHandle dialog) {
            shownFrom = dialog;
            platform::SetWindowText(Control(dialog, FirstNameFieldId), c.first);
            platform::SetWindowText(Control(dialog, LastNameFieldId), c.last);
            platform::PressOkForTesting(dialog);
        });
        EXPECT_EQ(result, 1) << c.name << ": the dialog closes either way";
        // ASSERT keeps front() from being read when no box was shown.
        ASSERT_EQ(Boxes.Shown.size(), c.duplicate ? 1u : 0u) << c.name;
        if (c.duplicate) {
            const platform::MessageBoxRecord& box = Boxes.Shown.front();
            // The warning is owned by the dialog itself, not by the window that opened it.
            EXPECT_EQ(box.Owner, shownFrom) << c.name;
            EXPECT_EQ(Utf8(box.Text),
                      "There is an existing entry for this name. This item will not be saved.");
            EXPECT_EQ(Utf8(box.Caption), "Duplicate item");
            // These are the flags PressOk passes: the OK button and the exclamation icon.
            EXPECT_EQ(box.Flags, 48u);
        }
        Store.RemoveEntry(&entry);
    }
}

// The year list offers the entry's own year when it lies outside the hundred listed years, so
// OK without touching the list keeps it; every other entry sees the plain list.
TEST_F(BirthdayDialogTest, OkKeepsAYearOutsideTheListedHundred) {
    struct Case {
        const char* name;
        int32_t year;
        int32_t expectedCount;
        int32_t expectedIndex;
    };
    // A year older than the hundred listed is appended after the oldest, at index 101. A year
    // ahead is placed at index 1, before the newest. A year inside the hundred, or Unknown, leaves
    // 101 items.
    const Case cases[] = {
        {"born 100 years ago", 1926, 102, 101},
        {"born in 1900", 1900, 102, 101},
        {"year ahead", 2031, 102, 1},
        {"lowest listed year", 1927, 101, 100},
        {"this year", 2026, 101, 1},
        {"unknown", 0, 101, 0},
    };
    for (const Case& c : cases) {
        ReminderEntry& entry = *Store.CreateBirthday(u"#1");
        entry.SetBirthday(u"Ann", u"", 5, 5, c.year, false, false);
        Open(entry, false, [&](WindowHandle dialog) {
            EXPECT_EQ(CountOf(dialog, YearListId), c.expectedCount) << c.name;
            EXPECT_EQ(platform::GetListSelection(Control(dialog, YearListId)), c.expectedIndex)
                << c.name;
            platform::PressOkForTesting(dialog);
        });
        EXPECT_EQ(entry.DOBYear, c.year) << c.name;
        Store.RemoveEntry(&entry);
    }
}

// Choosing 1950 from a list that also holds 1910 stores 1950. On reopening, the list no longer
// holds 1910, and choosing Unknown stores year 0.
TEST_F(BirthdayDialogTest, AnotherYearCanStillBeChosenBesideTheEntrysOwn) {
    ReminderEntry& entry = *Store.CreateBirthday(u"#1");
    entry.SetBirthday(u"Ann", u"", 5, 5, 1910, false, false);
    Open(entry, false, [&](WindowHandle dialog) {
        Choose(dialog, YearListId, u"1950");
        platform::PressOkForTesting(dialog);
    });
    EXPECT_EQ(entry.DOBYear, 1950);
    Open(entry, false, [&](WindowHandle dialog) {
        EXPECT_EQ(CountOf(dialog, YearListId), 101) << "1910 is no longer the entry's year";
        Choose(dialog, YearListId, u"Unknown");
        platform::PressOkForTesting(dialog);
    });
    EXPECT_EQ(entry.DOBYear, 0);
}

// For each title, counts the navy pixels in the strip's area and checks that the black line at y
// 23 is one pixel high.
TEST_F(BirthdayDialogTest, TitleStripNamesNewOrEdit) {
    const platform::Color navy = platform::Rgb(0, 0, 128);
    auto countNavy = [&](bool isNew) {
        ReminderEntry& entry = *Store.CreateBirthday(u"#1");
        int32_t navyPixels = 0;
        // Starts as a value other than black, so the final check fails if the capture never ran.
        platform::Color line = 0xFFFFFF;
        Open(entry, isNew, [&](WindowHandle dialog) {
            const platform::BitmapHandle shot = platform::CaptureClientForTesting(dialog);
            for (int32_t y = 5; y < 20; ++y) {
                for (int32_t x = 8; x < 200; ++x) {
                    if (platform::GetBitmapPixel(shot, x, y) == navy) ++navyPixels;
                }
            }
            line = platform::GetBitmapPixel(shot, 120, 23);
            EXPECT_NE(platform::GetBitmapPixel(shot, 120, 24), line) << "the line is one pixel";
            // The captured bitmap is deleted before the dialog closes.
            platform::DeleteBitmap(shot);
            platform::PressOkForTesting(dialog);
        });
        Store.RemoveEntry(&entry);
        EXPECT_EQ(line, platform::Rgb(0, 0, 0)) << "the line at y = 23";
        return navyPixels;
    };
    const int32_t newTitle = countNavy(true);
    const int32_t editTitle = countNavy(false);
    EXPECT_GT(newTitle, 20);
    EXPECT_GT(editTitle, 20);
    // "Edit Birthday" has one letter less than "New Birthday" but wider ones; only the two
    // counts being different shows that the text follows the flag.
    EXPECT_NE(newTitle, editTitle);
}

}  // namespace
}  // namespace fen
