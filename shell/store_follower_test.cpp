/*
 * Tests StoreFollower through a real main window. Another EntryStore instance writes to the same
 * settings store, and then a timer message is sent straight to the window. The test checks the
 * rows, the selection, the sort mode, the scroll position and the reload count. The fixture fixes
 * today at 10 March 2026 and gives each test its own settings store and runtime folder, so the day
 * counts in the comment below always hold.
 */
#include "shell/store_follower.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>

#include "data/entry_store.h"
#include "list/list_geometry.h"
#include "testing/clock_guards.h"
#include "platform/window/dialog.h"
#include "platform/window/menu.h"
#include "testing/runtime_folder_guard.h"
#include "platform/window/scroll_bar.h"
#include "testing/settings_guard.h"
#include "testing/window/test_seams.h"
#include "platform/window/window.h"
#include "resources/shell_resource_ids.h"
#include "shell/shell_test_support.h"

namespace fen {
namespace {

using platform::WindowHandle;
using testing::Key;

// Another program's connection to the same store, as the companion has it.
class OtherProgram {
public:
    // Each instance reads the store whole when it is made, so it sees whatever earlier cases left
    // there.
    OtherProgram() { Store.LoadAll(); }
    void AddBirthday(const WideString& first, const WideString& last, int32_t day, int32_t month) {
        ReminderEntry* entry = Store.CreateBirthday();
        entry->SetBirthday(first, last, day, month, 0, false, false);
        // ASSERT_TRUE inside this void helper ends only the helper, not the test, when the save
        // fails.
        ASSERT_TRUE(Store.SaveEntry(entry));
    }
    // Matches by the test key string, such as "#2", and returns nullptr when no entry has it.
    ReminderEntry* Find(const std::string& key) {
        for (int32_t i = 0; i < Store.Count(); ++i)
            if (Key(Store.At(i)) == key) return Store.At(i);
        return nullptr;
    }
    EntryStore Store;
};

// On 10 March 2026: #1 today, #3 in 2 days, #2 in 10 days, #4 in 360 days.
// By name: Ann Lee (#1), Bob Adams (#4), Party & Co (#3), Zoe Brown (#2).
class StoreFollowerTest : public testing::MainWindowFixture {
protected:
    // SendMessage delivers the timer message synchronously, so the follower has acted by the time
    // Tick returns.
    void Tick() { platform::SendMessage(Window, platform::MsgTimer, 1971, 0); }
    void Command(uint32_t command) {
        platform::SendMessage(Window, platform::MsgCommand, command, 0);
    }
    std::string Selected() const { return Key(Main->Selection); }
    int32_t ScrollPosition() const {
        platform::ScrollInfo info;
        info.Mask = platform::ScrollMaskPosition;
        platform::GetScrollInfo(Main->ListWindow, platform::ScrollBarVertical, info);
        return info.Position;
    }
    // The top row is the scroll position divided by the row height. For example, RowHeight * 10 +
    // 7 gives row 10. at() throws if the position lies past the rows.
    std::string TopRow() const {
        return Key(Main->List.Rows().at(static_cast<size_t>(ScrollPosition() / RowHeight)));
    }

    platform::SettingsGuard Settings;
    platform::TodayGuard Today{2026, 3, 10};
    platform::RuntimeFolderGuard Runtime{"store-follower"};
};

// The cases run in order on one window, and each starts from the store the previous case left. #5
// (Cora Diaz) is added first. Renaming #2 to Al Brown then puts it first by name. Renaming #4 to
// Aaron puts it ahead of #2.
TEST_F(StoreFollowerTest, AnotherProgramsChangesShowKeepingSortAndSelection) {
    struct Case {
        const char* Name;
        std::function<void(OtherProgram&)> Change;
        const char* Rows;
        const char* Selected;
    };
    const Case cases[] = {
        {"an entry added", [](OtherProgram& other) { other.AddBirthday(u"Cora", u"Diaz", 11, 3); },
         "#1 #4 #5 #3 #2 ", "#4"},
        {"an entry renamed",
         [](OtherProgram& other) {
             other.Find("#2")->FirstName = WideString(u"Al");
             ASSERT_TRUE(other.Store.SaveEntry(other.Find("#2")));
         },
         "#2 #1 #4 #5 #3 ", "#4"},
        {"the selected entry renamed to sort first",
         [](OtherProgram& other) {
             other.Find("#4")->LastName = WideString(u"");
             other.Find("#4")->FirstName = WideString(u"Aaron");
             ASSERT_TRUE(other.Store.SaveEntry(other.Find("#4")));
         },
         "#4 #2 #1 #5 #3 ", "#4"},
        {"another entry deleted",
         [](OtherProgram& other) { ASSERT_TRUE(other.Store.DeleteEntry(other.Find("#5"))); },
         "#4 #2 #1 #3 ", "#4"},
        {"the selected entry deleted",
         [](OtherProgram& other) { ASSERT_TRUE(other.Store.DeleteEntry(other.Find("#4"))); },
         "#2 #1 #3 ", "-"},
    };
    // By name the rows are #1 #4 #3 #2, so row 1 is Bob Adams.
    Command(CommandSortByName);
    Main->List.Select(1);  // Bob Adams, #4
    ASSERT_EQ(Selected(), "#4");
    for (const Case& c : cases) {
        // A new connection for each case loads the store as the earlier cases left it.
        OtherProgram other;
        c.Change(other);
        Tick();
        EXPECT_EQ(Rows(), c.Rows) << c.Name;
        EXPECT_EQ(Selected(), c.Selected) << c.Name;
        // Both the window's Selection and the list's own selected entry are checked, so the two
        // must agree after every change, including "-" once #4 is deleted.
        EXPECT_EQ(Key(Main->List.SelectedEntry()), c.Selected) << c.Name;
        EXPECT_EQ(Main->List.SortMode(), ListSortMode::ByName) << c.Name;
    }
    // The menu follows the selection that went with its entry.
    EXPECT_TRUE(platform::GetMenuItemState(Main->BarMenu(), CommandEditReminder) &
                platform::MenuGrayed);
}

TEST_F(StoreFollowerTest, TheViewStaysOnTheEntryAtItsTop) {
    {
        OtherProgram other;
        // The 28 June birthdays bring the list to 32 rows. They all fall months after today, so
        // they sort below the four existing entries by priority.
        for (int32_t day = 1; day <= 28; ++day)
            other.AddBirthday(u"Guest", WideString::FromNumber(100 + day), day, 6);
    }
    platform::Rect frame = platform::GetWindowRect(Window);
    // A 300 by 200 window leaves the list shorter than its rows, so the position set below can
    // scroll.
    platform::MoveWindow(Window, frame.Left, frame.Top, 300, 200, false);
    Tick();
    platform::ScrollInfo info;
    info.Mask = platform::ScrollMaskPosition;
    // This is row 10 plus 7 pixels into it. The pixel offset checks that the offset inside the top
    // row survives as well.
    info.Position = RowHeight * 10 + 7;
    platform::SetScrollInfo(Main->ListWindow, platform::ScrollBarVertical, info, true);
    const std::string top = TopRow();

    // Three entries that sort above the view; the rows on screen stay where they were.
    OtherProgram other;
    // Birthdays on 11 March are due tomorrow, so all three sort above the top row.
    other.AddBirthday(u"Soon", u"A", 11, 3);
    other.AddBirthday(u"Soon", u"B", 11, 3);
    other.AddBirthday(u"Soon", u"C", 11, 3);
    Tick();
    EXPECT_EQ(Main->List.Rows().size(), 35u);
    EXPECT_EQ(TopRow(), top);
    // The top entry moved down by the three new rows: 10 + 3 = 13 rows, and the 7 pixels are kept.
    EXPECT_EQ(ScrollPosition(), RowHeight * 13 + 7);
}

// The user scrolled away from the selected row: a reload keeps both the selection and the
// rows in view, and does not bring the selection back into sight.
TEST_F(StoreFollowerTest, AnOutOfSightSelectionDoesNotMoveTheView) {
    {
        OtherProgram other;
        for (int32_t day = 1; day <= 28; ++day)
            other.AddBirthday(u"Guest", WideString::FromNumber(100 + day), day, 6);
    }
    platform::Rect frame = platform::GetWindowRect(Window);
    platform::MoveWindow(Window, frame.Left, frame.Top, 300, 200, false);
    Tick();
    // By name, Ann Lee and Bob Adams come first, so row 2 is "Guest 101", far above row 15.
    Command(CommandSortByName);
    Main->List.Select(2);
    const std::string selected = Selected();
    platform::ScrollInfo info;
    info.Mask = platform::ScrollMaskPosition;
    info.Position = RowHeight * 15 + 7;
    platform::SetScrollInfo(Main->ListWindow, platform::ScrollBarVertical, info, true);
    const std::string top = TopRow();

    OtherProgram other;
    // "Zed Last" sorts after every Guest and before Zoe Brown, so it lands below the view, and the
    // position must stay at row 15 plus 7.
    other.AddBirthday(u"Zed", u"Last", 11, 3);
    Tick();
    EXPECT_EQ(Main->List.Rows().size(), 33u);
    EXPECT_EQ(Selected(), selected);
    EXPECT_EQ(TopRow(), top);
    EXPECT_EQ(ScrollPosition(), RowHeight * 15 + 7);
}

TEST_F(StoreFollowerTest, NothingIsReplacedWithoutAnotherProgramsChange) {
    struct Case {
        const char* Name;
        std::function<void(MainWindow&)> Change;
    };
    // The cases run in order, and the damaged store comes last, so the earlier cases still read a
    // sound store.
    const Case cases[] = {
        {"nothing happened", [](MainWindow&) {}},
        {"the window saved an entry itself",
         [](MainWindow& main) {
             ReminderEntry* entry = main.List.Rows().front();
             entry->ScheduleFlags = 3;
             // The entry was changed in place before saving, so the written entry equals the held
             // one and the follower skips it.
             ASSERT_TRUE(App().Store->SaveEntry(entry));
         }},
        {"the store became unreadable",
         [this](MainWindow&) {
             const std::string damaged = Settings.Path() + ".damaged";
             // The junk goes to a side file first and is then renamed over the store, so the store
             // path changes in one step.
             std::ofstream(damaged) << std::string(4096, 'x');
             ASSERT_EQ(std::rename(damaged.c_str(), Settings.Path().c_str()), 0);
         }},
    };
    for (const Case& c : cases) {
        const std::vector<ReminderEntry*> before = Main->List.Rows();
        c.Change(*Main);
        // A second tick checks that a pending change or a failed read does not lead to a full
        // reload one tick later.
        Tick();
        Tick();
        // The rows are compared as pointers, so an equal list made of new entries would fail.
        EXPECT_EQ(Main->List.Rows(), before) << c.Name << ": the same entries, not new copies";
        EXPECT_EQ(Main->Follower.Reloads, 0) << c.Name;
    }
}

TEST_F(StoreFollowerTest, AChangeWaitsUntilTheOpenDialogCloses) {
    std::string rowsInDialog;
    // The driver runs while the About dialog's own loop is running, so the change arrives while
    // the dialog holds the window.
    platform::DialogDriverGuard driver([&](WindowHandle dialog) {
        OtherProgram other;
        other.AddBirthday(u"Cora", u"Diaz", 11, 3);
        // The timer keeps coming inside the dialog's own loop.
        platform::PumpMessagesFor(1300);
        rowsInDialog = Rows();
        platform::PressOkForTesting(dialog);
    });
    Command(CommandHelpAbout);
    // Timer messages came in during the dialog but took nothing up, so #5 is not there yet.
    EXPECT_EQ(rowsInDialog, "#1 #3 #2 #4 ");
    Tick();
    // After the dialog closes, one tick adds #5, due tomorrow, right after #1, which is due today.
    EXPECT_EQ(Rows(), "#1 #5 #3 #2 #4 ");
}

}  // namespace
}  // namespace fen
