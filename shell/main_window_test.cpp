/*
 * Tests the main window over the shared fixture's four saved entries, with today pinned to 10
 * March 2026 and a private settings store and runtime folder. Each test drives the window through
 * command and timer messages or list calls, then checks the rows, the menu's check marks and
 * greying, and what the message box, dialog and program-starter seams recorded. The guards are
 * members of the derived fixture, so they exist before SetUp builds the window and are destroyed
 * only after TearDown has destroyed it.
 */
#include "shell/main_window.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "data/entry_store.h"
#include "data/occurrence_calendar.h"
#include "list/list_messages.h"
#include "platform/running_copy/running_copy.h"
#include "platform/window/dialog.h"
#include "platform/window/menu.h"
#include "platform/window/message_box.h"
#include "platform/window/window.h"
#include "resources/program_resources.h"
#include "resources/shell_resource_ids.h"
#include "shell/app_context.h"
#include "shell/shell_test_support.h"
#include "shell/startup.h"
#include "testing/clock_guards.h"
#include "testing/contacts_guards.h"
#include "testing/runtime_folder_guard.h"
#include "testing/settings_guard.h"
#include "testing/window/test_seams.h"

namespace fen {
namespace {

using platform::EnvironmentGuard;
using platform::WindowHandle;
using testing::Key;

// On 10 March 2026: #1 today, #3 in 2 days, #2 in 10 days, #4 in 360 days.
// By name: Ann Lee, Bob Adams, Party & Co, Zoe Brown.
class MainWindowTest : public testing::MainWindowFixture {
protected:
    // Reads the bar menu's state for one command; Checked and Greyed below each test a single bit
    // of it.
    int32_t MenuState(uint16_t command) const {
        return platform::GetMenuItemState(Main->BarMenu(), command);
    }
    bool Checked(uint16_t command) const { return MenuState(command) & platform::MenuChecked; }
    bool Greyed(uint16_t command) const { return MenuState(command) & platform::MenuGrayed; }

    // Sends the command with no second parameter, as a menu choice would; the tests read its
    // effects right after the call returns.
    void Command(uint32_t command) {
        platform::SendMessage(Window, platform::MsgCommand, command, 0);
    }

    // Loads a separate EntryStore instead of reading App().Store, so a hit means the entry is
    // still saved in the settings store and not just held in memory.
    static bool InSettingsStore(const std::string& key) {
        EntryStore reader;
        reader.LoadAll();
        for (int32_t i = 0; i < reader.Count(); ++i)
            if (Key(reader.At(i)) == key) return true;
        return false;
    }

    platform::SettingsGuard Settings;
    // Pins the date that SetUp's TodayDateKey and the days-to-go counts are computed from.
    platform::TodayGuard Today{2026, 3, 10};
    platform::RuntimeFolderGuard Runtime{"main-window"};
};

TEST_F(MainWindowTest, StartsByPriorityWithNothingSelectedAndEditAndDeleteEnabled) {
    // Priority order follows days to go: #1 at 0, #3 at 2, #2 at 10, #4 at 360.
    EXPECT_EQ(Rows(), "#1 #3 #2 #4 ");
    EXPECT_EQ(Main->List.SortMode(), ListSortMode::ByPriority);
    EXPECT_TRUE(Checked(CommandSortByPriority));
    EXPECT_FALSE(Checked(CommandSortByName));
    EXPECT_EQ(Main->Selection, nullptr);
    // Enabled as the resource has them until the list first reports its selection.
    EXPECT_FALSE(Greyed(CommandEditReminder));
    EXPECT_FALSE(Greyed(CommandDeleteReminder));
    EXPECT_EQ(platform::GetWindowText(Window), u"Reminders");
}

TEST_F(MainWindowTest, SelectionChangesGreyAndEnableEditAndDelete) {
    // Index 1 is the second row in priority order, which is #3.
    Main->List.Select(1);
    EXPECT_EQ(Key(Main->Selection), "#3");
    EXPECT_FALSE(Greyed(CommandEditReminder));
    EXPECT_FALSE(Greyed(CommandDeleteReminder));
    // An index of -1 clears the selection, and that is what greys both commands.
    Main->List.Select(-1);
    EXPECT_EQ(Main->Selection, nullptr);
    EXPECT_TRUE(Greyed(CommandEditReminder));
    EXPECT_TRUE(Greyed(CommandDeleteReminder));
}

TEST_F(MainWindowTest, SortCommandsAndTheResetFromASecondLaunchMoveTheCheckMark) {
    Command(CommandSortByName);
    // By name: Ann Lee (#1), Bob Adams (#4), Party & Co (#3), Zoe Brown (#2).
    EXPECT_EQ(Rows(), "#1 #4 #3 #2 ");
    EXPECT_FALSE(Checked(CommandSortByPriority));
    EXPECT_TRUE(Checked(CommandSortByName));

    Main->List.Select(2);
    // This is the message that a later launch with a non-empty command line hands to the running
    // copy; it restores priority order and drops the selection made just before.
    SendResetView(Window);
    EXPECT_EQ(Rows(), "#1 #3 #2 #4 ");
    EXPECT_TRUE(Checked(CommandSortByPriority));
    EXPECT_FALSE(Checked(CommandSortByName));
    EXPECT_EQ(Main->Selection, nullptr);
    EXPECT_TRUE(Greyed(CommandEditReminder));
    EXPECT_TRUE(Greyed(CommandDeleteReminder));
}

TEST_F(MainWindowTest, DeleteAsksAndOnlyYesRemovesFromListStoreAndSettingsStore) {
    struct Case {
        const char* Name;
        std::string Key;
        bool FromMenu;  // Tools > Delete reminder on the selection, else the list's request
        int32_t Answer;
        std::u16string Question;
    };
    const Case cases[] = {
        {"birthday, No", "#2", true, platform::AnswerNo,
         u"Permanently remove birthday for 'Zoe Brown'?"},
        {"birthday, Yes", "#2", true, platform::AnswerYes,
         u"Permanently remove birthday for 'Zoe Brown'?"},
        // The description goes in as it is: no "&" doubling.
        {"occasion, Yes", "#3", false, platform::AnswerYes,
         u"Permanently remove occasion of 'Party & Co'?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ReminderEntry* entry = Row(c.Key);
        ASSERT_NE(entry, nullptr);
        // Counted afresh in each case, because an earlier Yes case has already removed a row.
        int32_t rows = static_cast<int32_t>(Main->List.Rows().size());
        platform::MessageBoxGuard boxes;
        boxes.Answer(c.Answer);
        if (c.FromMenu) {
            // The menu command acts on the selection, so the entry's index in the current rows is
            // selected first.
            Main->List.Select(static_cast<int32_t>(
                std::find(Main->List.Rows().begin(), Main->List.Rows().end(), entry) -
                Main->List.Rows().begin()));
            Command(CommandDeleteReminder);
        } else {
            SendDeleteEntry(Window, entry);
        }
        ASSERT_EQ(boxes.Shown.size(), 1u);
        EXPECT_EQ(boxes.Shown[0].Text, c.Question);
        EXPECT_EQ(boxes.Shown[0].Caption, u"Fennimore");
        EXPECT_EQ(boxes.Shown[0].Flags, platform::MessageBoxYesNo);
        EXPECT_EQ(boxes.Shown[0].Owner, Window);

        // The list, the in-memory store, the settings store and the selection are checked after
        // either answer; only a Yes may change the counts.
        bool removed = c.Answer == platform::AnswerYes;
        EXPECT_EQ(Row(c.Key) == nullptr, removed);
        EXPECT_EQ(static_cast<int32_t>(Main->List.Rows().size()), rows - (removed ? 1 : 0));
        EXPECT_EQ(App().Store->Count(), rows - (removed ? 1 : 0));
        EXPECT_EQ(InSettingsStore(c.Key), !removed);
        EXPECT_EQ(Main->Selection, nullptr);
        EXPECT_TRUE(Greyed(CommandEditReminder));
        EXPECT_TRUE(Greyed(CommandDeleteReminder));
    }
}

TEST_F(MainWindowTest, DeleteWithoutAnEntryDoesNothing) {
    platform::MessageBoxGuard boxes;
    // The fixture starts with nothing selected, so the menu command has no entry to act on, just
    // as the request for null has none.
    Command(CommandDeleteReminder);
    SendDeleteEntry(Window, nullptr);
    EXPECT_TRUE(boxes.Shown.empty());
    EXPECT_EQ(Rows(), "#1 #3 #2 #4 ");
}

TEST_F(MainWindowTest, DeleteTheStoreRefusesIsNotShownAsDone) {
    // The file is no longer a store: the store leaves it alone and the delete fails.
    std::ofstream(Settings.Path(), std::ios::trunc) << "not a settings store\n";
    // Removing the side files leaves only the overwritten file for the store to read.
    std::filesystem::remove(Settings.Path() + "-wal");
    std::filesystem::remove(Settings.Path() + "-shm");
    platform::MessageBoxGuard boxes;
    boxes.Answer(platform::AnswerYes);
    SendDeleteEntry(Window, Row("#2"));
    EXPECT_EQ(Rows(), "#1 #3 #2 #4 ");
    EXPECT_EQ(App().Store->Count(), 4);
    // The first box is the question, answered Yes; the second reports the failure, and the list
    // and store still hold all four entries.
    ASSERT_EQ(boxes.Shown.size(), 2u);
    EXPECT_EQ(boxes.Shown[1].Caption, u"Fennimore");
    EXPECT_EQ(boxes.Shown[1].Flags, platform::MessageBoxOk | platform::MessageBoxIconExclamation);
}

TEST_F(MainWindowTest, TheTimerRecomputesOnlyWhenTheDateChanged) {
    // A stale count shows whether a tick recomputed anything.
    Row("#4")->DaysToGo = 999;
    platform::SendMessage(Window, platform::MsgTimer, 1971, 0);
    EXPECT_EQ(Row("#4")->DaysToGo, 999);
    EXPECT_EQ(Main->TimerRecomputes, 0);

    Today.Set({2026, 3, 11});
    platform::SendMessage(Window, platform::MsgTimer, 1971, 0);
    // On 11 March #1's next date is 10 March 2027, 364 days away, so it drops to the end behind #3
    // (1), #2 (9) and #4 (359).
    EXPECT_EQ(Rows(), "#3 #2 #4 #1 ");
    EXPECT_EQ(Row("#4")->DaysToGo, 359);
    EXPECT_EQ(Row("#1")->DaysToGo, 364);
    EXPECT_EQ(Main->TimerRecomputes, 1);

    // Later ticks of the same date add nothing; a jump over two dates is one recompute.
    platform::SendMessage(Window, platform::MsgTimer, 1971, 0);
    EXPECT_EQ(Main->TimerRecomputes, 1);
    // Two days later in a single step: #4 goes from 359 to 357 in one recompute.
    Today.Set({2026, 3, 13});
    platform::SendMessage(Window, platform::MsgTimer, 1971, 0);
    EXPECT_EQ(Main->TimerRecomputes, 2);
    EXPECT_EQ(Row("#4")->DaysToGo, 357);
}

TEST_F(MainWindowTest, MidnightBetweenLoadingAndTheWindowIsCaughtByTheFirstTick) {
    // The fixture's window is destroyed and its messages pumped before a second one is started.
    platform::DestroyWindow(Window);
    platform::PumpMessages();
    App().DayLoaded = TodayDateKey();  // loaded on 10 March ...
    Today.Set({2026, 3, 11});          // ... and the window made after midnight
    ASSERT_TRUE(StartUp(App(), platform::CurrentInstance(), WideString(), platform::ShowShow));
    Window = platform::FindWindow(MainWindowClassName, MainWindowTitle);
    // Looked up again because the fixture's pointer belonged to the destroyed window.
    Main = MainWindowMap().Lookup(Window);
    ASSERT_NE(Main, nullptr);
    // Before any tick the rows keep the order for the day the entries were loaded.
    EXPECT_EQ(Rows(), "#1 #3 #2 #4 ");
    platform::SendMessage(Window, platform::MsgTimer, 1971, 0);
    EXPECT_EQ(Rows(), "#3 #2 #4 #1 ");
}

TEST_F(MainWindowTest, AcceleratorAndBarButtonCommandsDoNothing) {
    struct Case {
        const char* Name;
        uint32_t Command;
    };
    const Case cases[] = {
        {"Ctrl+A", CommandSelectAll},
        {"Ctrl+Q", CommandCaptionOk},
        {"New button", CommandNewMenuButton},
        {"Sort button", CommandSortMenuButton},
        {"Tools button", CommandToolsMenuButton},
        {"Help button", CommandHelpMenuButton},
    };
    // A selection is made so that any command acting on the selection would show up as a change.
    Main->List.Select(2);
    platform::MessageBoxGuard boxes;
    int dialogs = 0;
    platform::DialogDriverGuard driver([&](WindowHandle) { ++dialogs; });
    int programs = 0;
    // Programs are counted rather than started; resetting to nullptr at the end brings back the
    // real starter for the later tests.
    platform::SetProgramStarterForTesting([&](const std::string&, const std::vector<std::string>&) {
        ++programs;
        return true;
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // For each command, the window must stay open with its rows and selection as they were,
        // and no box, dialog or program may follow from any case.
        platform::SendMessage(Window, platform::MsgCommand, platform::MakeParam(c.Command, 1), 0);
        EXPECT_TRUE(platform::IsWindow(Window));
        EXPECT_EQ(Rows(), "#1 #3 #2 #4 ");
        EXPECT_EQ(Key(Main->Selection), "#2");
    }
    platform::SetProgramStarterForTesting(nullptr);
    EXPECT_TRUE(boxes.Shown.empty());
    EXPECT_EQ(dialogs, 0);
    EXPECT_EQ(programs, 0);
}

TEST_F(MainWindowTest, HelpContentsOpensOurPageAtItsContents) {
    // Collects the program and its arguments, so the page and its anchor may appear in any of
    // them.
    std::vector<std::string> started;
    platform::SetProgramStarterForTesting(
        [&](const std::string& program, const std::vector<std::string>& arguments) {
            started.push_back(program);
            started.insert(started.end(), arguments.begin(), arguments.end());
            return true;
        });
    Command(CommandHelpContents);
    platform::SetProgramStarterForTesting(nullptr);
    std::string all;
    for (const std::string& part : started)
        all += part + " ";
    // The joined command line is printed on failure.
    EXPECT_NE(all.find("pxguide.htm#Main_Contents"), std::string::npos) << all;
}

// The real xdg-open, in an environment where it finds nothing to open the page with.
TEST_F(MainWindowTest, HelpContentsSaysWhyThePageDidNotOpenAndWhereItIs) {
    std::string emptyBin = "/tmp/fen-no-programs-XXXXXX";
    // mkdtemp replaces the Xs with a unique name and creates the folder; as PATH, this empty
    // folder leaves xdg-open nowhere to be found.
    ASSERT_NE(mkdtemp(emptyBin.data()), nullptr);
    // Falls back to a usual search path when PATH is unset.
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin";
    struct Case {
        const char* Name;
        std::optional<std::string> Path;
        const char16_t* Reason;
    };
    const Case cases[] = {
        {"no web browser", path, u"no web browser was found"},
        {"no xdg-open", emptyBin, u"xdg-open"},
    };
    // Neither a desktop nor a display for xdg-open to ask; the one browser it is given fails.
    const EnvironmentGuard browser("BROWSER", "false");
    const EnvironmentGuard display("DISPLAY", std::nullopt);
    const EnvironmentGuard wayland("WAYLAND_DISPLAY", std::nullopt);
    const EnvironmentGuard desktop("XDG_CURRENT_DESKTOP", std::nullopt);
    const EnvironmentGuard session("DESKTOP_SESSION", std::nullopt);
    const EnvironmentGuard kde("KDE_FULL_SESSION", std::nullopt);
    const EnvironmentGuard gnome("GNOME_DESKTOP_SESSION_ID", std::nullopt);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Set for one case only and restored at the end of each loop pass: with the normal PATH
        // xdg-open runs and fails on the browser, and with the empty folder it cannot be started
        // at all.
        const EnvironmentGuard programs("PATH", c.Path);
        platform::MessageBoxGuard boxes;
        Command(CommandHelpContents);
        // xdg-open answers from its own process: generous, as a busy machine may be slow.
        for (int i = 0; i < 600 && boxes.Shown.empty(); ++i)
            platform::PumpMessagesFor(50);
        ASSERT_EQ(boxes.Shown.size(), 1u);
        const std::u16string& text = boxes.Shown[0].Text;
        EXPECT_NE(text.find(c.Reason), std::u16string::npos);
        // Either way the message also says where the page lies.
        EXPECT_NE(text.find(u"/pxguide.htm"), std::u16string::npos);
    }
    std::filesystem::remove(emptyBin);
}

TEST_F(MainWindowTest, AboutShowsNameAndVersionAndClosesWithTheCaptionOk) {
    std::u16string caption;
    platform::Rect box;
    platform::Rect icon;
    // Runs when the dialog is shown: it records the caption, the dialog's rectangle and the icon
    // item's rectangle, then ends the dialog with its OK.
    platform::DialogDriverGuard driver([&](WindowHandle dialog) {
        caption = platform::GetWindowText(dialog);
        box = platform::GetWindowRect(dialog);
        icon = platform::GetWindowRect(platform::GetDialogItem(dialog, -1));
        platform::PressOkForTesting(dialog);
    });
    Command(CommandHelpAbout);
    EXPECT_EQ(caption, u"About Fennimore");
    // Sized to the main window, wider than its template: the icon stays about the middle.
    EXPECT_EQ(box.Width(), platform::GetWindowRect(Window).Width());
    // A tolerance of 10 allows for rounding in the layout.
    EXPECT_NEAR((icon.Left + icon.Right) / 2, (box.Left + box.Right) / 2, 10);
    // Ended by its OK, not by the seam's fallback, the owner is usable again.
    EXPECT_TRUE(platform::IsWindowEnabled(Window));
}

TEST_F(MainWindowTest, TheListKeepsFillingTheClientAreaWhenTheWindowIsResized) {
    platform::Rect frame = platform::GetWindowRect(Window);
    // 300 by 260 without a repaint; the pump then delivers the size messages that resize the list.
    platform::MoveWindow(Window, frame.Left, frame.Top, 300, 260, false);
    platform::PumpMessages();
    platform::Rect client = platform::GetClientRect(Window);
    platform::Rect list = platform::GetWindowRect(Main->ListWindow);
    EXPECT_EQ(list.Width(), client.Width());
    EXPECT_EQ(list.Height(), client.Height());
}

}  // namespace
}  // namespace fen
