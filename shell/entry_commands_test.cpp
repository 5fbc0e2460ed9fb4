/*
 * Drives the main window's entry commands end to end through real messages. Each editor is filled
 * in and confirmed by a dialog driver, and every message box is recorded instead of shown. The
 * fixture fixes the date, locale, settings folder and contacts source, so the four stored entries
 * have known day counts and the keys #1 to #4. Helpers read the settings store through a fresh
 * EntryStore to compare what was saved with what the list shows. They also compare the list's
 * pixels with a fresh repaint, to catch rows left stale under a dialog. Cases within one test run
 * in sequence and see the changes made by the cases before them.
 */
#include "shell/entry_commands.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "data/contacts_import.h"
#include "data/contacts_import_fixture.h"
#include "data/entry_store.h"
#include "data/occurrence_calendar.h"
#include "editors/dialog_test_support.h"
#include "list/list_messages.h"
#include "platform/contacts/contacts_service.h"
#include "platform/running_copy/running_copy.h"
#include "platform/settings/settings_store.h"
#include "platform/window/graphics.h"
#include "platform/window/message_box.h"
#include "platform/window/scroll_bar.h"
#include "platform/window/wait_cursor.h"
#include "platform/window/window.h"
#include "resources/program_resources.h"
#include "resources/shell_resource_ids.h"
#include "shell/app_context.h"
#include "shell/main_window.h"
#include "shell/shell_test_support.h"
#include "shell/startup.h"
#include "testing/clock_guards.h"
#include "testing/contacts_guards.h"
#include "testing/runtime_folder_guard.h"
#include "testing/settings_guard.h"
#include "testing/store_write_block.h"
#include "testing/window/test_seams.h"

namespace fen {
namespace {

using platform::StoreWriteBlock;
using platform::WindowHandle;
using testing::Choose;
using testing::Key;

// Mirrors the name the commands show for an entry: the display name of a birthday, or the
// description of an occasion.
std::string Name(const ReminderEntry& entry) {
    return (entry.Type == EntryType::Birthday ? entry.DisplayName() : entry.Description).ToUtf8();
}

// What the settings store holds, read by a fresh store: key -> "name dd.mm.yyyy".
std::map<std::string, std::string> Stored() {
    // A separate store reads the settings afresh, so the result shows what was written and not
    // what App().Store holds in memory.
    EntryStore reader;
    reader.LoadAll();
    std::map<std::string, std::string> result;
    for (int32_t i = 0; i < reader.Count(); ++i) {
        const ReminderEntry& entry = *reader.At(i);
        // Day, month and year are printed unpadded, and a year the editor left unset prints as 0,
        // as in "Cy Dunn 15.3.0".
        result[Key(&entry)] = Name(entry) + " " + std::to_string(entry.DOBDay) + "." +
                              std::to_string(entry.DOBMonth) + "." + std::to_string(entry.DOBYear);
    }
    return result;
}

// What a user does in an editor before pressing OK.
using EditorInput = std::function<void(WindowHandle dialog)>;

// Defaults to 15 March, which is 5 days after the fixture's today; the text fields are filled
// first, and the month is chosen before the day.
EditorInput BirthdayInput(std::u16string first, std::u16string last, std::u16string day = u"15",
                          std::u16string month = u"March") {
    // Captures by value, so the returned function keeps its own copies of the strings after this
    // call returns.
    return [=](WindowHandle dialog) {
        platform::SetWindowText(testing::Control(dialog, FirstNameFieldId), first);
        platform::SetWindowText(testing::Control(dialog, LastNameFieldId), last);
        Choose(dialog, MonthListId, month);
        Choose(dialog, DayListId, day);
    };
}

EditorInput OccasionInput(std::u16string description, std::u16string day = u"15",
                          std::u16string month = u"March") {
    return [=](WindowHandle dialog) {
        platform::SetWindowText(testing::Control(dialog, DescriptionFieldId), description);
        Choose(dialog, MonthListId, month);
        Choose(dialog, DayListId, day);
    };
}

// On 10 March 2026: #1 today, #3 in 2 days, #2 in 10 days, #4 in 360 days.
// By name: Ann Lee, Bob Adams, Party & Co, Zoe Brown.
class EntryCommandsTest : public testing::MainWindowFixture {
protected:
    // Fails the test, naming the key, when no row holds that entry; otherwise selects it by its
    // current row index.
    void SelectRow(const std::string& key) {
        const auto& rows = Main->List.Rows();
        const auto found = std::find(rows.begin(), rows.end(), Row(key));
        ASSERT_NE(found, rows.end()) << key;
        Main->List.Select(static_cast<int32_t>(found - rows.begin()));
    }

    // The tests check their results as soon as this returns, so the command, with the editors and
    // boxes it opens, runs within the call.
    void Send(uint32_t message, uintptr_t wParam = 0, intptr_t lParam = 0) {
        platform::SendMessage(Window, message, wParam, lParam);
    }

    // Runs the request with the editor answered by input and OK; returns how many editors
    // opened.
    int32_t WithEditor(const EditorInput& input, const std::function<void()>& request) {
        int32_t opened = 0;
        // Each dialog that opens while the guard lives is counted, filled in by input and
        // confirmed with OK.
        platform::DialogDriverGuard driver([&](WindowHandle dialog) {
            ++opened;
            input(dialog);
            platform::PressOkForTesting(dialog);
        });
        request();
        return opened;
    }

    // Paints what is pending, as the screen shows the list before a command.
    void PaintList() {
        // Capturing forces the pending paint into the window, as a screen would show it; the
        // bitmap itself is not needed and is freed at once.
        platform::DeleteBitmap(platform::CaptureClientForTesting(Main->ListWindow));
    }

    // The list's pixels are those of a fresh paint of its rows: nothing painted before the
    // command (under a message box or not) is left standing.
    void ExpectListShowsItsRows() {
        const platform::BitmapHandle shown = platform::CaptureClientForTesting(Main->ListWindow);
        // Invalidating the whole client area with erasing makes the second capture a full repaint
        // of the rows as they are now, so any pixel that differs in the first capture was left
        // over from before the command.
        platform::InvalidateRect(Main->ListWindow, std::nullopt, true);
        const platform::BitmapHandle fresh = platform::CaptureClientForTesting(Main->ListWindow);
        const platform::Point size = platform::GetBitmapSize(fresh);
        // The sizes must match first, because the loop takes its bounds from the fresh bitmap and
        // reads the shown one at the same points.
        ASSERT_EQ(platform::GetBitmapSize(shown).X, size.X);
        ASSERT_EQ(platform::GetBitmapSize(shown).Y, size.Y);
        int32_t stale = 0;
        for (int32_t y = 0; y < size.Y; ++y) {
            for (int32_t x = 0; x < size.X; ++x) {
                if (platform::GetBitmapPixel(shown, x, y) != platform::GetBitmapPixel(fresh, x, y))
                    ++stale;
            }
        }
        EXPECT_EQ(stale, 0) << "pixels that differ from the rows as they are now";
        platform::DeleteBitmap(shown);
        platform::DeleteBitmap(fresh);
    }

    std::string UseContacts(const std::vector<std::string>& cards) {
        const std::string path = Settings.FolderPath() + "/contacts.vcf";
        // Truncating rewrites the file for each call. Every card is wrapped in vCard 3.0 begin,
        // version and end lines with CRLF endings, and the process is then pointed at this file as
        // its contacts source.
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        for (const std::string& card : cards)
            file << "BEGIN:VCARD\r\nVERSION:3.0\r\n" << card << "\r\nEND:VCARD\r\n";
        platform::SetContactsSourceForProcess(path);
        return path;
    }

    // Members are built in declaration order, and the guards below use Settings's folder, so
    // Settings must stay declared first.
    platform::SettingsGuard Settings;
    platform::TodayGuard Today{2026, 3, 10};
    platform::LocaleGuard Locale{"en_GB"};
    platform::EnvironmentGuard Config{"XDG_CONFIG_HOME", Settings.FolderPath()};
    platform::EnvironmentGuard Contacts{"FENNIMORE_CONTACTS", std::nullopt};
    platform::ContactsServiceGuard ContactsService;
    platform::RuntimeFolderGuard Runtime{"entry-commands"};
};

TEST_F(EntryCommandsTest, NewEntriesAreAddedThenSavedUnderTheKeyTheyWereCreatedWith) {
    struct Case {
        const char* Name;
        uint32_t Message;  // MsgCommand with Command, or the list's request
        uint16_t Command;
        EditorInput Input;
        std::string Stored;
        bool KeepsSelection;  // only a new occasion leaves the selected entry selected
    };
    const Case cases[] = {
        {"New > Birthday", platform::MsgCommand, CommandNewBirthdayItem,
         BirthdayInput(u"Cy", u"Dunn"), "Cy Dunn 15.3.0", false},
        {"list's New Birthday", MsgNewBirthday, 0, BirthdayInput(u"Di", u"", u"11"), "Di 11.3.0",
         false},
        {"New > Occasion", platform::MsgCommand, CommandNewOccasionItem, OccasionInput(u"Picnic"),
         "Picnic 15.3.0", true},
        {"list's New Occasion", MsgNewOccasion, 0, OccasionInput(u"Fair", u"01", u"April"),
         "Fair 1.4.0", true},
    };
    // The fixture holds #1 to #4, so the four cases create #5 to #8 in turn; the final count of 8
    // checks that no entry was lost or doubled.
    int32_t number = 5;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string key = "#" + std::to_string(number++);
        // #2 is selected again before each case, because a new birthday clears the selection.
        SelectRow("#2");
        const ReminderEntry* selected = Row("#2");

        // Whenever the selection is reported the new row is already there and not yet saved.
        int32_t reports = 0;
        // The spy sees every message sent to the main window. At each selection report, the new
        // row must already be listed while the store still lacks its key, which holds only if the
        // row is added before the save.
        platform::SetMessageSpyForTesting([&](const platform::SpiedMessage& message) {
            if (message.Window != Window || message.Message != MsgSelectionChanged) return;
            ++reports;
            EXPECT_NE(Row(key), nullptr) << "reported before the row was added";
            EXPECT_EQ(Stored().count(key), 0u) << "saved before the list showed it";
        });
        platform::MessageBoxGuard boxes;
        // c.Command travels as wParam; the list's own requests pass 0.
        const int32_t opened = WithEditor(c.Input, [&] { Send(c.Message, c.Command); });
        platform::SetMessageSpyForTesting(nullptr);

        EXPECT_EQ(opened, 1);
        EXPECT_TRUE(boxes.Shown.empty());
        EXPECT_GT(reports, 0);
        ASSERT_NE(Row(key), nullptr);
        EXPECT_EQ(Stored()[key], c.Stored);
        // A new birthday leaves nothing selected, while a new occasion keeps #2 selected.
        EXPECT_EQ(Main->List.SelectedEntry(), c.KeepsSelection ? selected : nullptr);
        EXPECT_EQ(Main->Selection, Main->List.SelectedEntry());
        if (c.KeepsSelection) {
            // After the new row is inserted above or below it, the kept selection's index must
            // still point at #2, not at the row that took its old place.
            EXPECT_EQ(Main->List.Rows()[static_cast<size_t>(Main->List.SelectedIndex())], selected);
        }
    }
    EXPECT_EQ(App().Store->Count(), 8);
}

TEST_F(EntryCommandsTest, ANewEntryIsCentredInALongList) {
    // Sorting by name makes the new row's place depend only on its name, between the "Aa" rows and
    // the "Zz" rows.
    Send(platform::MsgCommand, CommandSortByName);
    // Forty more rows, twenty sorting before the new one and twenty after.
    for (int i = 0; i < 40; ++i) {
        // The keys #100 to #139 stay clear of the fixture's #1 to #4.
        ReminderEntry* entry =
            App().Store->CreateOccasion(WideString(u"#") + WideString::FromNumber(100 + i));
        const WideString name = WideString(i < 20 ? u"Aa " : u"Zz ") + WideString::FromNumber(i, 2);
        entry->SetOccasion(name, 1, 1, 0, false, 7, WideString());
        // These rows are only added to the list and never saved, since the test looks at scrolling
        // alone.
        Main->List.AddRow(entry);
    }
    WithEditor(BirthdayInput(u"Mia", u"Moss"), [&] { Send(MsgNewBirthday); });

    const auto& rows = Main->List.Rows();
    const auto index = std::find_if(rows.begin(), rows.end(),
                                    [](const ReminderEntry* entry) {
                                        return entry->DisplayName() == WideString(u"Mia Moss");
                                    }) -
                       rows.begin();
    ASSERT_LT(index, static_cast<ptrdiff_t>(rows.size()));
    const int32_t height = platform::GetClientRect(Main->ListWindow).Bottom;
    platform::ScrollInfo scroll;
    scroll.Mask = platform::ScrollMaskPosition;
    ASSERT_TRUE(platform::GetScrollInfo(Main->ListWindow, platform::ScrollBarVertical, scroll));
    // The test takes each row as 30 pixels high and requires the rows to be more than twice the
    // window's height, so that centring really needs scrolling.
    ASSERT_GT(30 * static_cast<int32_t>(rows.size()), 2 * height) << "the list must scroll";
    // Centring puts the new row's top at mid-height. If the row lands at index 22 in a list 300
    // pixels high, the position must be 30 * 22 - 150 = 510.
    EXPECT_EQ(scroll.Position, 30 * static_cast<int32_t>(index) - height / 2);
}

TEST_F(EntryCommandsTest, ARejectedNewEntryLeavesNoTrace) {
    struct Case {
        const char* Name;
        uint32_t Message;
        EditorInput Input;
        size_t Boxes;  // the editor's own duplicate message
    };
    const Case cases[] = {
        {"birthday named like another", MsgNewBirthday, BirthdayInput(u"Zoe", u"Brown"), 1},
        {"same name split differently", MsgNewBirthday, BirthdayInput(u"Zoe Brown", u""), 1},
        {"birthday without a name", MsgNewBirthday, BirthdayInput(u"  ", u""), 0},
        {"occasion described like another", MsgNewOccasion, OccasionInput(u"Party & Co"), 1},
        {"occasion without a description", MsgNewOccasion, OccasionInput(u""), 0},
    };
    // Taken once, because every rejected case must leave the store exactly as it was at the start.
    const std::map<std::string, std::string> before = Stored();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        platform::MessageBoxGuard boxes;
        EXPECT_EQ(WithEditor(c.Input, [&] { Send(c.Message); }), 1);
        EXPECT_EQ(boxes.Shown.size(), c.Boxes);
        // "#1 #3 #2 #4 " is the fixture's order by days to go: today, then 2, 10 and 360 days.
        EXPECT_EQ(Rows(), "#1 #3 #2 #4 ");
        EXPECT_EQ(App().Store->Count(), 4);
        // Each rejected entry was removed again, so the key #5 it was created under was never used
        // up; the allocation after the loop checks this.
        EXPECT_EQ(Stored(), before);
    }
    // No key was used up.
    EXPECT_EQ(App().Store->AllocateEntryKey(), WideString(u"#5"));
}

TEST_F(EntryCommandsTest, EditSavesAnAcceptedEntryAndRestoresARejectedOne) {
    struct Case {
        const char* Name;
        std::string Key;
        bool FromMenu;  // Tools > Edit reminder on the selection, else the list's request
        EditorInput Input;
        std::string Stored;  // what the entry holds afterwards, in memory and in the store
        std::string Rows;
        size_t Boxes;
        bool Accepted;
    };
    const Case cases[] = {
        {"renamed from the menu", "#2", true, BirthdayInput(u"Zoe", u"Green", u"20"),
         "Zoe Green 20.3.1990", "#1 #3 #2 #4 ", 0, true},
        {"moved to tomorrow from the list", "#4", false, BirthdayInput(u"Bob", u"Adams", u"11"),
         "Bob Adams 11.3.0", "#1 #4 #3 #2 ", 0, true},
        {"into another's name", "#2", true, BirthdayInput(u"Ann", u"Lee", u"01"),
         "Zoe Green 20.3.1990", "#1 #4 #3 #2 ", 1, false},
        {"occasion left nameless", "#3", false, OccasionInput(u"", u"01"), "Party & Co 12.3.2010",
         "#1 #4 #3 #2 ", 0, false},
    };
    // The cases share one window and one store. The third case sees the Zoe Green saved by the
    // first, and the order left by the second, where Bob Adams moved to 11 March, one day away,
    // and so ahead of #3.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        SelectRow(c.Key);
        // The same pointer is read after the command, so it must still name the entry, whether the
        // edit was saved or restored.
        ReminderEntry* entry = Row(c.Key);
        platform::MessageBoxGuard boxes;
        const int32_t opened = WithEditor(c.Input, [&] {
            if (c.FromMenu) {
                Send(platform::MsgCommand, CommandEditReminder);
                return;
            }
            SendEditEntry(Window, entry);
        });
        EXPECT_EQ(opened, 1);
        EXPECT_EQ(boxes.Shown.size(), c.Boxes);
        // Renaming Zoe Green to Ann Lee collides with #1, and a nameless occasion fails
        // validation, so both edits are restored to the details stored before; only the collision
        // shows a box.
        EXPECT_EQ(Stored()[c.Key], c.Stored);
        EXPECT_EQ(Name(*entry) + " " + std::to_string(entry->DOBDay) + "." +
                      std::to_string(entry->DOBMonth) + "." + std::to_string(entry->DOBYear),
                  c.Stored);
        EXPECT_EQ(Rows(), c.Rows);
        // An accepted edit drops the selection; a rejected one changes nothing.
        EXPECT_EQ(Main->Selection, c.Accepted ? nullptr : entry);
    }
}

TEST_F(EntryCommandsTest, EditWithoutAnEntryOpensNothing) {
    // With nothing selected, the menu command has no entry and the list's request passes null;
    // both must return before any editor opens.
    Main->List.Select(-1);
    platform::MessageBoxGuard boxes;
    const int32_t opened = WithEditor(BirthdayInput(u"X", u"Y"), [&] {
        Send(platform::MsgCommand, CommandEditReminder);
        SendEditEntry(Window, nullptr);
    });
    EXPECT_EQ(opened, 0);
    EXPECT_TRUE(boxes.Shown.empty());
}

TEST_F(EntryCommandsTest, ARejectedEditAcrossMidnightShowsTheNewDaysCounts) {
    ReminderEntry* zoe = Row("#2");
    ASSERT_EQ(zoe->DaysToGo, 10);
    platform::MessageBoxGuard boxes;
    WithEditor(
        [&](WindowHandle dialog) {
            // While the editor is still open, the date moves on to 11 March and a timer message
            // reaches the window. The name Ann Lee is then typed, which duplicates #1, so the edit
            // is rejected.
            Today.Set({2026, 3, 11});
            Send(platform::MsgTimer, 1971);
            BirthdayInput(u"Ann", u"Lee")(dialog);
        },
        [&] { SendEditEntry(Window, zoe); });
    EXPECT_EQ(Name(*zoe), "Zoe Brown");
    // The rejected edit restores the copy taken when the editor opened, which still counted 10
    // days; recomputing it for 11 March gives 9.
    EXPECT_EQ(zoe->DaysToGo, 9);
}

TEST_F(EntryCommandsTest, ImportTellsTheCountAndRebuildsTheListOnlyWhenSomethingWasAdded) {
    // Each card names Al and a family made of the prefix plus a number, with a birthday in April
    // 1980 on day i % 9 + 1, so twelve cards use days 1 to 9 and then 1 to 3 again.
    auto cards = [](const std::string& prefix, int count) {
        std::vector<std::string> result;
        for (int i = 0; i < count; ++i)
            result.push_back("N:" + prefix + std::to_string(i) + ";Al;;;\r\nBDAY:1980-04-0" +
                             std::to_string(i % 9 + 1));
        return result;
    };
    struct Case {
        const char* Name;
        std::vector<std::string> Cards;
        std::u16string Message;
        int32_t Added;
    };
    const Case cases[] = {
        {"no cards", {}, u"No contacts have been imported", 0},
        {"one", cards("One", 1), u"1 contact has been imported", 1},
        {"two", cards("Two", 2), u"2 contacts have been imported", 2},
        {"twelve", cards("Twelve", 12), u"12 contacts have been imported", 12},
        {"the twelve again", cards("Twelve", 12), u"No contacts have been imported", 0},
        // Only refreshes Zoe Brown's date.
        {"a known name",
         {"N:Brown;Zoe;;;\r\nBDAY:1991-03-21"},
         u"No contacts have been imported",
         0},
    };
    // Cases run in sequence: the second set of twelve adds nothing because the first set is
    // already stored, and the last card only refreshes Zoe Brown's date.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        UseContacts(c.Cards);
        SelectRow("#2");
        const int32_t count = App().Store->Count();
        const std::string rows = Rows();
        // Painting first gives the later pixel check something stale to find, if the command
        // leaves old rows under its message box.
        PaintList();
        platform::MessageBoxGuard boxes;
        // The spy records the messages sent to the main window during the command.
        platform::MessageSpyGuard spy(Window);
        Send(platform::MsgCommand, CommandImportFromContacts);
        ExpectListShowsItsRows();

        // None of these imports raises a further warning, so the count message is the only box.
        ASSERT_EQ(boxes.Shown.size(), 1u);
        EXPECT_EQ(boxes.Shown[0].Text, c.Message);
        EXPECT_EQ(boxes.Shown[0].Caption, u"Fennimore");
        EXPECT_EQ(boxes.Shown[0].Flags, platform::MessageBoxIconInformation);
        EXPECT_EQ(boxes.Shown[0].Owner, Window);
        EXPECT_EQ(App().Store->Count(), count + c.Added);
        EXPECT_EQ(static_cast<int32_t>(Main->List.Rows().size()), count + c.Added);
        EXPECT_EQ(static_cast<int32_t>(Stored().size()), count + c.Added);
        // A rebuild adds every row back, each addition reporting the kept selection again.
        EXPECT_EQ(spy.Only(MsgSelectionChanged).empty(), c.Added == 0);
        EXPECT_EQ(Main->Selection, Row("#2"));
        if (c.Added == 0) {
            EXPECT_EQ(Rows(), rows);
        }
    }
    // The last card gave Zoe Brown 21 March 1991. From 10 March that is 11 days away, though her
    // row has not been moved.
    EXPECT_EQ(Stored()["#2"], "Zoe Brown 21.3.1991");
    // Not re-sorted yet: the row shows its new count where it stood.
    EXPECT_EQ(Row("#2")->DaysToGo, 11);
}

// The store takes no write while the command runs: the user is told, and the list shows only
// what the store holds.
TEST_F(EntryCommandsTest, AChangeTheStoreRefusesIsToldAndNotShown) {
    struct Case {
        const char* Name;
        std::function<void()> Request;
        std::u16string Warning;
        std::string SelectedAfter;
    };
    const Case cases[] = {
        {"new birthday",
         [&] { WithEditor(BirthdayInput(u"Cy", u"Dunn"), [&] { Send(MsgNewBirthday); }); },
         u"The new reminder could not be saved because the settings store could not be changed. "
         u"It has not been added.",
         "-"},
        {"new occasion with a selection",
         [&] {
             // With #2 selected, the refused new occasion must leave #2 selected, as an accepted
             // one would.
             SelectRow("#2");
             WithEditor(OccasionInput(u"Picnic"), [&] { Send(MsgNewOccasion); });
         },
         u"The new reminder could not be saved because the settings store could not be changed. "
         u"It has not been added.",
         "#2"},
        {"edit",
         [&] {
             SelectRow("#2");
             // Day 01 would move Zoe to 1 March as Zoe Green; the refused edit must bring back Zoe
             // Brown on the 20th, as checked below.
             WithEditor(BirthdayInput(u"Zoe", u"Green", u"01"),
                        [&] { Send(platform::MsgCommand, CommandEditReminder); });
         },
         u"The changes could not be saved because the settings store could not be changed. The "
         u"reminder keeps its previous details.",
         "#2"},
        {"import",
         [&] {
             // Cy Dunn is new and Zoe Brown would get a refreshed date, so the import has one
             // entry to add and one to change.
             UseContacts({"N:Dunn;Cy;;;\r\nBDAY:1980-04-01", "N:Brown;Zoe;;;\r\nBDAY:1991-01-01"});
             Send(MsgImportContacts);
         },
         // One wait for the whole import, then one message.
         u"Another program is using the settings store, so no contacts have been imported. "
         u"Try again when it has finished.",
         "-"},
    };
    // Read before any block is taken; every case must end with exactly this content.
    const std::map<std::string, std::string> before = Stored();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Clearing the selection first makes "-" the expected key after the cases that leave
        // nothing selected.
        Main->List.Select(-1);
        PaintList();
        platform::MessageBoxGuard boxes;
        {
            // The block lasts only for the request itself, so the checks after it read the store
            // freely; Held confirms the block was in place, as otherwise the case would test
            // nothing.
            StoreWriteBlock block(Settings.Path());
            ASSERT_TRUE(block.Held);
            c.Request();
        }
        ExpectListShowsItsRows();
        ASSERT_EQ(boxes.Shown.size(), 1u);
        // The import's wait cursor must be gone by the time its warning is checked.
        EXPECT_FALSE(platform::IsWaitCursorShown());
        const platform::MessageBoxRecord& warning = boxes.Shown.back();
        EXPECT_EQ(warning.Text, c.Warning);
        EXPECT_EQ(warning.Caption, u"Fennimore");
        EXPECT_EQ(warning.Flags, platform::MessageBoxOk | platform::MessageBoxIconExclamation);
        EXPECT_EQ(warning.Owner, Window);
        EXPECT_EQ(Stored(), before);
        EXPECT_EQ(Rows(), "#1 #3 #2 #4 ");
        EXPECT_EQ(App().Store->Count(), 4);
        EXPECT_EQ(Name(*Row("#2")) + " " + std::to_string(Row("#2")->DOBDay), "Zoe Brown 20");
        EXPECT_EQ(Key(Main->Selection), c.SelectedAfter);
    }
    // The store takes changes again, and the key a refused entry had is free.
    WithEditor(BirthdayInput(u"Cy", u"Dunn"), [&] { Send(MsgNewBirthday); });
    // Getting #5 shows that no refused new entry kept its key, and that the store accepts writes
    // again once the block is released.
    EXPECT_EQ(Stored()["#5"], "Cy Dunn 15.3.0");
}

// The disk fills up during an import: the first box tells how many were added, the warning how
// many the store refused, and the list shows exactly what the store holds.
TEST_F(EntryCommandsTest, AnImportTheStorePartlyRefusesTellsHowManyWereLeftOut) {
    // The store may grow by only 16 KiB, which the asserts below require to be too little for all
    // 150 cards.
    constexpr int32_t Cards = 150;
    std::vector<std::string> cards;
    for (int32_t i = 0; i < Cards; ++i)
        cards.push_back("N:Family" + std::to_string(i) + ";Given;;;\r\nBDAY:1980-04-01");
    UseContacts(cards);
    PaintList();
    platform::MessageBoxGuard boxes;
    {
        // The limit is the file's present size plus 16 KiB, read before the import starts, and it
        // is lifted when the guard leaves the block.
        testing::FileSizeLimitGuard limit(std::filesystem::file_size(Settings.Path()) + 16 * 1024);
        Send(MsgImportContacts);
    }
    // Subtracting the fixture's four entries leaves the number of cards that were saved; the
    // asserts require that some, but not all, were.
    const int32_t added = App().Store->Count() - 4;
    ASSERT_GT(added, 0);
    ASSERT_LT(added, Cards);
    ASSERT_EQ(boxes.Shown.size(), 2u);
    EXPECT_EQ(boxes.Shown[0].Text, ImportedContactsMessage(added).View());
    // The warning counts the cards that were not added: 150 minus the added count.
    EXPECT_EQ(boxes.Shown[1].Text,
              std::u16string(WideString::FromNumber(Cards - added).View()) +
                  u" contacts could not be saved because the settings store could not be "
                  u"changed. They have not been imported.");
    // Store and list agree on 4 plus the added count, so no refused card shows as a row.
    EXPECT_EQ(static_cast<int32_t>(Stored().size()), 4 + added);
    EXPECT_EQ(static_cast<int32_t>(Main->List.Rows().size()), 4 + added);
    ExpectListShowsItsRows();
}

// Another program's change, made while an editor is open: it reads the store itself, changes
// the entry at key and saves, as the companion does.
using OtherChange = std::function<void(ReminderEntry& stored, EntryStore& other)>;

// Each entry as the store holds it: "name d.m.y marks|period|task".
std::map<std::string, std::string> StoredDetails() {
    // Like Stored, but also prints the schedule flags, the schedule period and the task text, so
    // that changes to marks and tasks show.
    EntryStore reader;
    reader.LoadAll();
    std::map<std::string, std::string> result;
    for (int32_t i = 0; i < reader.Count(); ++i) {
        const ReminderEntry& entry = *reader.At(i);
        result[Key(&entry)] = Name(entry) + " " + std::to_string(entry.DOBDay) + "." +
                              std::to_string(entry.DOBMonth) + "." +
                              std::to_string(entry.DOBYear) + " " +
                              std::to_string(entry.ScheduleFlags) + "|" +
                              std::to_string(entry.SchedulePeriod) + "|" + entry.TaskText.ToUtf8();
    }
    return result;
}

// An edit is a change of what the user changed: the details the user left alone keep what
// another program stored meanwhile; where both changed one, the user's value wins and the
// window says so once; an entry deleted meanwhile comes back only when the user asks.
TEST_F(EntryCommandsTest, AnEditSavesOnlyWhatTheUserChanged) {
    struct Case {
        const char* Name;
        std::string Key;
        OtherChange Other;
        EditorInput Input;  // nothing typed when empty
        int32_t Answer;     // to the question whether to keep a deleted entry
        std::map<std::string, std::string> Expected;  // the keys that changed, "" for gone
        std::vector<std::u16string> Boxes;            // the start of each box's text
    };
    // Used by two cases: deleting the entry through the other store removes it from the settings
    // store while the window still lists it.
    const OtherChange deleteIt = [](ReminderEntry& stored, EntryStore& other) {
        ASSERT_TRUE(other.DeleteEntry(&stored));
    };
    const Case cases[] = {
        {"OK without a change keeps the other's date and marks", "#3",
         [](ReminderEntry& stored, EntryStore& other) {
             // Another program moves #3 to 1 May 2011 with a period of 3 and the task Tea. The
             // user then presses OK without changing anything, so all of this must survive the
             // save.
             stored.SetOccasion(stored.Description, 1, 5, 2011, true, 3, WideString(u"Tea"));
             ASSERT_TRUE(other.SaveEntry(&stored));
         },
         {}, platform::AnswerNo, {{"#3", "Party & Co 1.5.2011 4|3|Tea"}}, {}},
        {"a rename keeps the other's new date and card", "#1",
         [](ReminderEntry& stored, EntryStore& other) {
             // The user picks day 10 of March, which Ann already had, so only the new last name
             // counts as the user's change, and the other program's 2 June 1981 stays.
             stored.SetBirthday(stored.FirstName, stored.LastName, 2, 6, 1981, true, false);
             ASSERT_TRUE(other.SaveEntry(&stored));
         },
         BirthdayInput(u"Ann", u"Green", u"10"), platform::AnswerNo,
         {{"#1", "Ann Green 2.6.1981 1|0|"}}, {}},
        {"both changed the date: the user's wins and the window says so", "#2",
         [](ReminderEntry& stored, EntryStore& other) {
             // Both sides change the date, so the user's 21 March wins as a whole. The marks only
             // the other program changed are kept, and one box reports the clash.
             stored.SetBirthday(stored.FirstName, stored.LastName, 2, 6, 1990, false, true);
             ASSERT_TRUE(other.SaveEntry(&stored));
         },
         BirthdayInput(u"Zoe", u"Brown", u"21"), platform::AnswerNo,
         {{"#2", "Zoe Brown 21.3.1990 2|0|"}}, {u"Another program also changed 'Zoe Brown'"}},
        {"deleted meanwhile and not kept", "#4", deleteIt, BirthdayInput(u"Bob", u"Adams", u"06"),
         platform::AnswerNo, {{"#4", ""}}, {u"Another program deleted 'Bob Adams'"}},
        {"deleted meanwhile and kept under a free key", "#1", deleteIt,
         BirthdayInput(u"Ann", u"Green", u"11"), platform::AnswerYes,
         {{"#1", ""}, {"#4", "Ann Green 11.3.1981 1|0|"}},
         {u"Another program deleted 'Ann Green'"}},
    };
    // The cases run on one store. The fourth case deletes #4, and the fifth, answered Yes, saves
    // Ann Green again under the freed key #4, while #1 disappears from the store.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The expected state starts from the store as it is now and applies only the keys the case
        // names; a blank detail means the key must be absent.
        std::map<std::string, std::string> expected = StoredDetails();
        for (const auto& [key, details] : c.Expected) {
            if (details.empty()) {
                expected.erase(key);
            } else {
                expected[key] = details;
            }
        }
        ReminderEntry* entry = Row(c.Key);
        ASSERT_NE(entry, nullptr);
        platform::MessageBoxGuard boxes;
        // The recorded answer is what the question box returns when it asks whether to keep a
        // deleted entry.
        boxes.Answer(c.Answer);
        WithEditor(
            [&](WindowHandle dialog) {
                // The other program's store is loaded while the editor is open, so its change
                // lands between the editor opening and the save.
                EntryStore other;
                ASSERT_TRUE(other.LoadAll());
                for (int32_t i = 0; i < other.Count(); ++i) {
                    if (Key(other.At(i)) == c.Key) c.Other(*other.At(i), other);
                }
                if (c.Input) c.Input(dialog);
            },
            [&] { SendEditEntry(Window, entry); });
        EXPECT_EQ(StoredDetails(), expected);
        // Each expected box is matched only by the start of its text.
        ASSERT_EQ(boxes.Shown.size(), c.Boxes.size());
        for (size_t i = 0; i < c.Boxes.size(); ++i)
            EXPECT_TRUE(boxes.Shown[i].Text.starts_with(c.Boxes[i])) << i;
        // The window shows the stored entries; the follower brings the others' changes later.
        for (const ReminderEntry* row : Main->List.Rows()) {
            // A row whose key the store lacks would be an entry the window shows but the store
            // does not hold.
            const auto found = expected.find(Key(row));
            EXPECT_NE(found, expected.end()) << Key(row) << " is shown but not stored";
        }
    }
}

// The duplicate test of a save sees what the store holds at that moment, not what the window
// read before the editor opened.
TEST_F(EntryCommandsTest, TheDuplicateTestSeesEntriesAddedWhileTheEditorWasOpen) {
    struct Case {
        const char* Name;
        uint32_t Message;
        std::function<void(ReminderEntry&)> Fill;  // the other program's entry
        EditorInput Input;
    };
    const Case cases[] = {
        {"birthday", MsgNewBirthday,
         [](ReminderEntry& entry) {
             // Saved by another store while the editor is open, so the window's store in memory
             // has never seen this entry.
             entry.SetBirthday(WideString(u"Cy"), WideString(u"Dup"), 1, 2, 0, false, false);
         },
         [](WindowHandle dialog) {
             // Typed: the name fields capitalise the first letters as a user types them.
             testing::Type(dialog, FirstNameFieldId, u"cy");
             testing::Type(dialog, LastNameFieldId, u"dup");
         }},
        {"occasion", MsgNewOccasion,
         [](ReminderEntry& entry) {
             entry.SetOccasion(WideString(u"Fair"), 1, 2, 0, false, 7, WideString());
         },
         OccasionInput(u"Fair")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        platform::MessageBoxGuard boxes;
        WithEditor(
            [&](WindowHandle dialog) {
                EntryStore other;
                ASSERT_TRUE(other.LoadAll());
                ReminderEntry* added = c.Message == MsgNewBirthday ? other.CreateBirthday()
                                                                   : other.CreateOccasion();
                c.Fill(*added);
                ASSERT_TRUE(other.SaveEntry(added));
                // The input comes last, after the other program's save, so the name the user
                // confirms is already taken.
                c.Input(dialog);
            },
            [&] { Send(c.Message); });
        // Exactly one box, captioned for duplicates, and exactly one stored entry with the name
        // show that the new entry was dropped and the other program's entry kept.
        ASSERT_EQ(boxes.Shown.size(), 1u);
        EXPECT_EQ(boxes.Shown[0].Caption, u"Duplicate item");
        int32_t named = 0;
        for (const auto& [key, details] : Stored()) {
            // The trailing space stops longer names that merely start with the same letters from
            // being counted.
            if (details.starts_with(c.Message == MsgNewBirthday ? "Cy Dup " : "Fair ")) ++named;
        }
        EXPECT_EQ(named, 1);
    }
}

}  // namespace
}  // namespace fen
