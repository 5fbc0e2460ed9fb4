/*
 * Exercises ReminderListView as a real child window under a test parent whose window procedure
 * logs every list-range message, with the row count at that moment. The fixture owns the entries
 * and builds the parent, the fonts and the list in SetUp. It points the global log at itself only
 * afterwards, so nothing Create sends is recorded. Tests drive the list through its public calls
 * and through window messages (scroll, keys, taps, context menu), then compare rows, selection,
 * bar position, captured pixels and the logged messages; TearDown detaches the log before anything
 * is destroyed.
 */
#include "list/reminder_list_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/wide_string.h"
#include "data/entry_store.h"
#include "data/reminder_entry.h"
#include "list/list_messages.h"
#include "platform/window/gesture.h"
#include "platform/window/graphics.h"
#include "platform/window/menu.h"
#include "platform/window/messages.h"
#include "platform/window/scroll_bar.h"
#include "platform/window/window.h"
#include "resources/bitmap_resources.h"
#include "testing/window/test_seams.h"

namespace fen {
namespace {

using platform::WindowHandle;

// Width of both the parent and the list; Resize keeps it and changes only the height, and the
// pixel checks near the right edge rely on it.
constexpr int32_t ListWidth = 240;

// What the list sent its parent, with the number of rows it had at that moment.
struct Sent {
    uint32_t Message = 0;
    uintptr_t WParam = 0;
    intptr_t LParam = 0;
    // Lets a test tell whether a message arrived before or after a row went, as RemovingRows does
    // with 4 rows at send for a list left with 3.
    size_t RowsAtSend = 0;
};

struct ParentLog {
    std::vector<Sent> Messages;
    // Source of RowsAtSend; null until SetUp links the fixture's list, so counts read 0 before
    // then. Lists a test makes locally are never what it counts.
    const ReminderListView* List = nullptr;
};

// A plain window procedure has no per-test state, so the log is reached through this pointer;
// while it is null every message falls through to the default handling.
ParentLog* CurrentLog = nullptr;

intptr_t ParentProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    // Only messages numbered from MsgNewBirthday to MsgSortModeChanged are logged and answered
    // with 0; every other message, including the parent's own window traffic, gets the default
    // procedure.
    if (CurrentLog && message >= MsgNewBirthday && message <= MsgSortModeChanged) {
        const size_t rows = CurrentLog->List ? CurrentLog->List->Rows().size() : 0;
        CurrentLog->Messages.push_back({message, wParam, lParam, rows});
        return 0;
    }
    return platform::DefaultWindowProc(window, message, wParam, lParam);
}

// The form in which the list passes an entry in wParam or lParam, so expectations compare directly
// with logged values; a null entry gives 0, the value used for no selection.
uintptr_t Param(const ReminderEntry* entry) {
    return reinterpret_cast<uintptr_t>(entry);
}

class ReminderListViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The bitmap resources and the list class must exist before the list's constructor loads
        // its bitmaps and before Create makes the window.
        RegisterBitmapResources();
        ReminderListView::RegisterListClass(platform::CurrentInstance());
        platform::WindowClass parentClass;
        parentClass.Name = u"ListTestParent";
        parentClass.Proc = ParentProc;
        platform::RegisterWindowClass(parentClass);
        // The parent is 240 by 400; the list covers its top 300 pixels, the height against which
        // most cases reckon scroll positions.
        Parent = platform::CreateWindow(u"ListTestParent", u"List test", 0, 0, 0, ListWidth, 400,
                                        WindowHandle::None, 0);
        // The list keeps these fonts and needs them alive, so they are deleted only in TearDown,
        // after the list is gone.
        Fonts.Normal = platform::CreateFont({u"System", 13, 400});
        Fonts.Bold = platform::CreateFont({u"System", 13, 700});
        List = std::make_unique<ReminderListView>(Fonts);
        List->Create(Parent, platform::CurrentInstance(), {0, 0, ListWidth, 300});
        Log.List = List.get();
        // Set last, so messages sent during creation are not recorded and every test starts with
        // an empty log.
        CurrentLog = &Log;
    }

    void TearDown() override {
        // Cleared first so that ParentProc stops reading List before it is destroyed; the list
        // then goes before its parent window and before the fonts it uses.
        CurrentLog = nullptr;
        List.reset();
        platform::DestroyWindow(Parent);
        platform::DeleteFont(Fonts.Normal);
        platform::DeleteFont(Fonts.Bold);
    }

    // Entries named "Name00", "Name01", ... due in as many days as their number.
    void MakeEntries(int32_t count) {
        // Days equal to the index make priority order, name order and store order all the same, so
        // a row index is also an entry index: row 15 holds "Name15", due in 15 days.
        for (int32_t i = 0; i < count; ++i) {
            AddEntry(EntryType::Birthday,
                     (WideString(u"Name") + WideString::FromNumber(i, 2)).ToUtf8(), i);
        }
    }

    ReminderEntry* AddEntry(EntryType type, const std::string& name, int32_t daysToGo,
                            int32_t flags = 0) {
        // Keys run "#1", "#2", ... from the store size, and one test reads them back to name rows
        // by letter. The name goes to FirstName for a birthday and to Description for an occasion,
        // and every entry gets the same fixed date of birth.
        auto entry = std::make_unique<ReminderEntry>(
            type,
            WideString(u"#") + WideString::FromNumber(static_cast<int64_t>(Entries.size()) + 1));
        if (type == EntryType::Birthday) entry->FirstName = WideString::FromUtf8(name);
        if (type == EntryType::Occasion) entry->Description = WideString::FromUtf8(name);
        entry->DOBDay = 5;
        entry->DOBMonth = 3;
        entry->ScheduleFlags = flags;
        entry->DaysToGo = daysToGo;
        Entries.push_back(std::move(entry));
        return Entries.back().get();
    }

    void FillInStoreOrder() {
        // The refill form the header describes: the rows are emptied with the selection kept, then
        // every entry is added in store order, so a selection set earlier is carried through.
        List->ClearRows();
        for (const auto& entry : Entries)
            List->AddRow(entry.get());
    }

    void Resize(int32_t height) { List->MoveTo(0, 0, ListWidth, height); }

    // Reads the vertical bar's position straight from the window rather than asking the list, so a
    // test sees what the bar itself shows.
    int32_t Position() const {
        platform::ScrollInfo info;
        info.Mask = platform::ScrollMaskAll;
        platform::GetScrollInfo(List->Window(), platform::ScrollBarVertical, info);
        return info.Position;
    }

    void Scroll(uint32_t request, int32_t thumb = 0) {
        // Packs the request with the thumb; the thumb travels in 16 bits, which the truncation
        // test depends on.
        platform::SendMessage(List->Window(), platform::MsgVScroll,
                              platform::MakeParam(request, static_cast<uint32_t>(thumb)), 0);
    }

    void Key(uint32_t key) { platform::SendMessage(List->Window(), platform::MsgKeyDown, key, 0); }

    void Tap(int32_t x, int32_t y) {
        // Whether this acts as a plain tap or a tap-and-hold depends on the GestureGuard the test
        // has installed.
        platform::SendMessage(List->Window(), platform::MsgLButtonDown, platform::MouseLeftButton,
                              static_cast<intptr_t>(platform::MakeParam(static_cast<uint32_t>(x),
                                                                        static_cast<uint32_t>(y))));
    }

    // The row's entry the parameter names, -1 for none, -2 for an entry not in the rows.
    int32_t RowOf(uintptr_t param) const {
        // 0 is how the list names no entry; -2 separates a pointer to an entry that has left the
        // rows from a real row index.
        if (param == 0) return -1;
        const auto& rows = List->Rows();
        const auto found =
            std::find(rows.begin(), rows.end(), reinterpret_cast<ReminderEntry*>(param));
        return found == rows.end() ? -2 : static_cast<int32_t>(found - rows.begin());
    }

    void ExpectConsistentSelection(const std::string& where) const {
        // The invariant that must hold after every call: no selected entry goes with index -1, and
        // otherwise the index lies within the rows and holds exactly that entry. The ASSERTs leave
        // only this helper, so the calling test goes on.
        const int32_t index = List->SelectedIndex();
        if (!List->SelectedEntry()) {
            EXPECT_EQ(index, -1) << where;
            return;
        }
        ASSERT_GE(index, 0) << where;
        ASSERT_LT(index, static_cast<int32_t>(List->Rows().size())) << where;
        EXPECT_EQ(List->Rows()[static_cast<size_t>(index)], List->SelectedEntry()) << where;
    }

    WindowHandle Parent = WindowHandle::None;
    ListFonts Fonts;
    std::unique_ptr<ReminderListView> List;
    std::vector<std::unique_ptr<ReminderEntry>> Entries;
    ParentLog Log;
};

TEST_F(ReminderListViewTest, FillingSortsByPriorityAndByNameWithoutSelecting) {
    // By priority fewer days come first and equal days order by name, so Bob (3) precedes Zoe (3).
    // By name the order ignores case, which is why "adam" comes first although lower-case letters
    // follow upper-case ones in ASCII.
    ReminderEntry* zoe = AddEntry(EntryType::Birthday, "Zoe", 3);
    ReminderEntry* adam = AddEntry(EntryType::Birthday, "adam", 10);
    ReminderEntry* bob = AddEntry(EntryType::Birthday, "Bob", 3);
    ReminderEntry* wedding = AddEntry(EntryType::Occasion, "Wedding", 0);
    FillInStoreOrder();

    EXPECT_EQ(List->Rows(), (std::vector<ReminderEntry*>{wedding, bob, zoe, adam}));
    EXPECT_TRUE(Log.Messages.empty()) << "filling without a selection reports nothing";
    EXPECT_EQ(List->SelectedIndex(), -1);

    List->SortByName();
    EXPECT_EQ(List->Rows(), (std::vector<ReminderEntry*>{adam, bob, wedding, zoe}));
    // Sorting sends exactly one MsgSortModeChanged, whose wParam is the new mode's value: 1 for
    // ByName.
    ASSERT_EQ(Log.Messages.size(), 1u);
    EXPECT_EQ(Log.Messages[0].Message, MsgSortModeChanged);
    EXPECT_EQ(Log.Messages[0].WParam, 1u);

    // A refill while sorted by name keeps that order.
    FillInStoreOrder();
    EXPECT_EQ(List->Rows(), (std::vector<ReminderEntry*>{adam, bob, wedding, zoe}));
}

// Adding many rows at once sets the scroll range less often; the list, its bar, its
// selection and what it tells its parent must end as when the rows are added one by one.
TEST_F(ReminderListViewTest, AddingRowsAtOnceEndsAsAddingThemOneByOne) {
    // Forty entries of 30 pixels make 1200 pixels, four times the 300-pixel window, so the bar
    // appears; five or three rows fit without it.
    MakeEntries(40);
    std::vector<ReminderEntry*> all;
    for (const auto& entry : Entries)
        all.push_back(entry.get());
    struct Case {
        const char* Name;
        size_t Before;
        size_t After;
        int32_t Selected;  // -1: none
        int32_t ScrolledTo;
    };
    // The scrolled cases leave the position at 600 before the refill, so a short refill must bring
    // it back. The selected cases take the refill path in which the selected entry is either
    // dropped and selected again, or never added back.
    const Case cases[] = {
        {"a few rows into an empty list", 0, 5, -1, 0},
        {"enough rows to show the bar", 0, 40, -1, 0},
        {"a few rows after a long list scrolled down", 40, 3, -1, 600},
        {"a long list after a long list scrolled down", 40, 40, -1, 600},
        {"the selected entry added back", 40, 40, 20, 0},
        {"the selected entry not added back", 40, 3, 20, 0},
    };
    struct Seen {
        std::vector<ReminderEntry*> Rows;
        int32_t Selected = -1;
        platform::ScrollInfo Bar;
        bool Shown = false;
        platform::Rect Client;
        std::vector<std::pair<uint32_t, uintptr_t>> Told;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each run builds a fresh list so that both start alike; the scroll goes to this list's
        // own window, since the Scroll helper targets the fixture's list.
        auto fill = [&](bool atOnce) {
            ReminderListView list(Fonts);
            list.Create(Parent, platform::CurrentInstance(), {0, 0, ListWidth, 300});
            for (size_t i = 0; i < c.Before; ++i)
                list.AddRow(all[i]);
            if (c.Selected >= 0) list.Select(c.Selected);
            platform::SendMessage(list.Window(), platform::MsgVScroll,
                                  platform::MakeParam(platform::ScrollThumbPosition,
                                                      static_cast<uint32_t>(c.ScrolledTo)),
                                  0);
            list.ClearRows();
            // Cleared after ClearRows so that only the additions' messages are compared.
            // RowsAtSend here counts the fixture's list, which is why only the message and wParam
            // are kept.
            Log.Messages.clear();
            const std::vector<ReminderEntry*> added(all.begin(),
                                                    all.begin() + static_cast<long>(c.After));
            if (atOnce) {
                list.AddRows(added);
            } else {
                for (ReminderEntry* entry : added)
                    list.AddRow(entry);
            }
            Seen seen;
            seen.Rows = list.Rows();
            seen.Selected = list.SelectedIndex();
            seen.Bar.Mask = platform::ScrollMaskAll;
            platform::GetScrollInfo(list.Window(), platform::ScrollBarVertical, seen.Bar);
            seen.Shown = platform::IsScrollBarVisible(list.Window(), platform::ScrollBarVertical);
            seen.Client = platform::GetClientRect(list.Window());
            for (const Sent& sent : Log.Messages)
                seen.Told.emplace_back(sent.Message, sent.WParam);
            platform::DestroyWindow(list.Window());
            return seen;
        };
        const Seen oneByOne = fill(false);
        const Seen atOnce = fill(true);
        EXPECT_EQ(atOnce.Rows, oneByOne.Rows);
        EXPECT_EQ(atOnce.Selected, oneByOne.Selected);
        EXPECT_EQ(atOnce.Bar.Minimum, oneByOne.Bar.Minimum);
        EXPECT_EQ(atOnce.Bar.Maximum, oneByOne.Bar.Maximum);
        EXPECT_EQ(atOnce.Bar.Page, oneByOne.Bar.Page);
        EXPECT_EQ(atOnce.Bar.Position, oneByOne.Bar.Position);
        EXPECT_EQ(atOnce.Shown, oneByOne.Shown);
        EXPECT_EQ(atOnce.Client, oneByOne.Client);
        EXPECT_EQ(atOnce.Told, oneByOne.Told);
    }
}

// The list sorts by keys computed once per row; they must order exactly as the store's own
// orderings do, including names that only differ in case, prefixes, and letters beyond ASCII.
TEST_F(ReminderListViewTest, OrderAgreesWithTheStoresOrderings) {
    // Each name is added twice, as a birthday and as an occasion with its days shifted by one.
    // Days cycle through 0, 1 and 2, so equal days mix both types with names that differ only in
    // case, by a trailing space, or as prefixes of one another.
    const char* names[] = {"Zoe", "\xC3\x84rne", "adam", "Bob", "Ann",  "Anna", "ann",
                           "",    "bob",         "Zo",   "zoe", "Ann ", "A&B",  "ADAM"};
    int32_t days = 0;
    for (const char* name : names) {
        AddEntry(EntryType::Birthday, name, days % 3);
        AddEntry(EntryType::Occasion, name, (days + 1) % 3);
        ++days;
    }
    FillInStoreOrder();
    const auto& rows = List->Rows();
    // is_sorted with the store's comparator fails on the first adjacent pair that the comparator
    // would put the other way round, so any disagreement between the list's keys and the store's
    // ordering shows up.
    EXPECT_TRUE(std::is_sorted(rows.begin(), rows.end(), EntryStore::PriorityLess));

    List->SortByName();
    EXPECT_TRUE(std::is_sorted(rows.begin(), rows.end(), EntryStore::NameLess));
}

TEST_F(ReminderListViewTest, SelectScrollsTheRowWhollyIntoView) {
    MakeEntries(20);
    FillInStoreOrder();
    struct Case {
        const char* Name;
        int32_t Height, StartPosition, Index, ExpectedPosition;
    };
    // Rows are 30 pixels. Row 9 spans 270 to 300, so a 285-pixel window needs a position of 15;
    // row 15 ends at 480, giving 480 - 300 = 180. Row 1 starts at 30, above a view starting at 45,
    // so the view moves up to start at 30. A 20-pixel window aligns row 3's bottom at 120, giving
    // 100.
    const Case cases[] = {
        {"visible row", 300, 0, 3, 0},
        {"half hidden at the bottom ends on the last line", 285, 0, 9, 15},
        {"below the window", 300, 0, 15, 180},
        {"half hidden at the top starts on the first line", 300, 45, 1, 30},
        {"window shorter than a row aligns the bottoms", 20, 0, 3, 100},
    };
    for (const Case& c : cases) {
        Resize(c.Height);
        // Dropping the selection first makes each case's Select a real change, so exactly one
        // MsgSelectionChanged follows it.
        List->Select(-1);
        Scroll(platform::ScrollThumbPosition, c.StartPosition);
        ASSERT_EQ(Position(), c.StartPosition) << c.Name;
        Log.Messages.clear();

        List->Select(c.Index);
        EXPECT_EQ(Position(), c.ExpectedPosition) << c.Name;
        EXPECT_EQ(List->SelectedIndex(), c.Index) << c.Name;
        ASSERT_EQ(Log.Messages.size(), 1u) << c.Name;
        EXPECT_EQ(Log.Messages[0].Message, MsgSelectionChanged) << c.Name;
        EXPECT_EQ(RowOf(Log.Messages[0].WParam), c.Index) << c.Name;
    }
}

TEST_F(ReminderListViewTest, CentreOnPutsTheRowNearTheMiddleWithinTheRange) {
    MakeEntries(100);
    FillInStoreOrder();
    struct Case {
        const char* Name;
        int32_t Entry, ExpectedPosition;
    };
    // In a 300-pixel window the row's top goes to the middle line: row 50 starts at 1500, giving
    // 1500 - 150 = 1350. The first row clamps at 0 and the last at 3000 - 300 = 2700.
    const Case cases[] = {
        {"middle of the list", 50, 30 * 50 - 150},
        {"first row stays at the top", 0, 0},
        {"last row stops at the bar's end", 99, 30 * 100 - 300},
    };
    for (const Case& c : cases) {
        List->CentreOn(Entries[static_cast<size_t>(c.Entry)].get());
        EXPECT_EQ(Position(), c.ExpectedPosition) << c.Name;
    }
    // Never added to the list, so CentreOn finds no row and must leave the position at the 2700
    // the last case reached.
    ReminderEntry stranger(EntryType::Birthday, WideString(u"#999"));
    List->CentreOn(&stranger);
    EXPECT_EQ(Position(), 30 * 100 - 300) << "an entry not shown changes nothing";
    EXPECT_TRUE(Log.Messages.empty());
}

TEST_F(ReminderListViewTest, ShrinkingKeepsTheSelectedRowInViewAndReportsItAgain) {
    MakeEntries(20);
    FillInStoreOrder();
    // Row 15 ends at 480, so selecting it scrolls to 180; shrinking the window to 100 pixels then
    // moves to 480 - 100 = 380 and reports the selection again.
    List->Select(15);
    ASSERT_EQ(Position(), 30 * 16 - 300);
    Log.Messages.clear();

    Resize(100);
    EXPECT_EQ(Position(), 30 * 16 - 100);
    ASSERT_EQ(Log.Messages.size(), 1u);
    EXPECT_EQ(RowOf(Log.Messages[0].WParam), 15);

    // Nothing selected: resizing reports nothing.
    List->Select(-1);
    Log.Messages.clear();
    Resize(300);
    EXPECT_TRUE(Log.Messages.empty());
}

// A move repaints nothing by itself, but rows are laid out from the right edge and a taller
// page can pull the position back: either change must repaint, or stale rows stay on screen.
TEST_F(ReminderListViewTest, ResizingRepaintsWhatTheMoveInvalidated) {
    for (int32_t i = 0; i < 20; ++i) {
        // All rows share one name and alternate by type while priority follows the index, so even
        // rows are birthdays and odd rows occasions; each type's background colour is checked
        // below.
        AddEntry(i % 2 == 0 ? EntryType::Birthday : EntryType::Occasion, "Al", i);
    }
    FillInStoreOrder();
    const auto pixelAt = [this](int32_t x, int32_t y) {
        const platform::BitmapHandle shot = platform::CaptureClientForTesting(List->Window());
        const platform::Color pixel = platform::GetBitmapPixel(shot, x, y);
        platform::DeleteBitmap(shot);
        return pixel;
    };
    const platform::Color birthday = 0xF0D0D0;
    const platform::Color occasion = 0xD0F0D0;

    // Wider: where the date stood before, row 0 now shows only its background.
    Resize(300);
    // Drawn at 200 wide and pumped so that this picture is on screen. Widening to 240 moves the
    // right-hand layout, and the band 20 to 50 pixels left of the old edge must then show row 0's
    // plain background.
    List->MoveTo(0, 0, 200, 300);
    platform::PumpMessages();
    const int32_t narrowRight = platform::GetClientRect(List->Window()).Right;
    List->MoveTo(0, 0, 240, 300);
    for (int32_t x = narrowRight - 50; x < narrowRight - 20; ++x) {
        EXPECT_EQ(pixelAt(x, 5), birthday) << "stale date pixel at " << x;
    }

    // Taller at the end of the list: the bar pulls the position from 300 to 150, so the
    // occasion of row 5 is on the first line, not the birthday of row 10.
    Scroll(platform::ScrollThumbPosition, 300);
    platform::PumpMessages();
    ASSERT_EQ(pixelAt(21, 10), birthday);
    // Twenty rows are 600 pixels; at 450 high the largest position is 150, so the first line shows
    // row 5, an occasion, instead of row 10, a birthday.
    Resize(450);
    ASSERT_EQ(Position(), 150);
    EXPECT_EQ(pixelAt(21, 10), occasion);
}

TEST_F(ReminderListViewTest, ScrollRequestsStopOneLineBeforeTheEnd) {
    MakeEntries(100);
    FillInStoreOrder();
    struct Case {
        const char* Name;
        uint32_t Request;
        int32_t Thumb, Expected;
    };
    // One hundred rows make 3000 pixels. Each request that reaches the end lands at 3000 - 1 - 300
    // = 2699, and a line up from there gives 2669. Each case starts where the previous one
    // stopped.
    const Case cases[] = {
        {"thumb dragged to the end", platform::ScrollThumbTrack, 2700, 30 * 100 - 1 - 300},
        {"thumb released at the end", platform::ScrollThumbPosition, 2700, 2699},
        {"page down at the end", platform::ScrollPageDown, 0, 2699},
        {"line up", platform::ScrollLineUp, 0, 2669},
        {"page up past the top", platform::ScrollPageUp, 0, 0},
        {"unknown request changes nothing", platform::ScrollTop, 0, 0},
    };
    // The cases run in order, each from where the previous one left the list.
    Scroll(platform::ScrollThumbPosition, 0);
    for (const Case& c : cases) {
        // From 100, a 300-pixel page up would reach -200, so this case checks the clamp at 0; the
        // unknown request then runs from 0 and must leave it there.
        if (c.Request == platform::ScrollPageUp) Scroll(platform::ScrollThumbPosition, 100);
        Scroll(c.Request, c.Thumb);
        EXPECT_EQ(Position(), c.Expected) << c.Name;
    }
}

// The message carries the thumb in 16 bits: 3000 rows are 90000 pixels, so a thumb released at
// 71730 arrives as 6194. The list must stay where the thumb is, not jump to the truncated value.
TEST_F(ReminderListViewTest, ThumbOfAListTallerThanSixteenBitsIsNotTruncated) {
    MakeEntries(3000);
    FillInStoreOrder();
    List->Select(2400);
    // Selecting row 2400 scrolls its bottom, 30 * 2401 = 72030, to the window's last line, giving
    // 72030 - 300 = 71730.
    const int32_t released = 30 * 2401 - 300;
    ASSERT_EQ(Position(), released);

    // Masked to 16 bits as the message carries it, so the request arrives with 6194 while the bar
    // still holds 71730.
    Scroll(platform::ScrollThumbPosition, released & 0xFFFF);
    EXPECT_EQ(Position(), released);
}

TEST_F(ReminderListViewTest, KeysOnAnEmptyListAndAtTheEnds) {
    struct Case {
        const char* Name;
        int32_t Rows, SelectedBefore;
        uint32_t Key;
        std::optional<uint32_t> ExpectedMessage;  // none: nothing is sent
        int32_t ExpectedRow;                      // the entry the message names; -1 none
    };
    // On an empty list, up and left still report no selection and enter still asks to edit with no
    // entry, while down sends nothing. Without a selection, down picks the first row and up the
    // last; at the ends, up and down send nothing.
    const Case cases[] = {
        {"empty: up reports no selection", 0, -1, platform::KeyUp, MsgSelectionChanged, -1},
        {"empty: down does nothing", 0, -1, platform::KeyDown, std::nullopt, -1},
        {"empty: enter asks to edit nothing", 0, -1, platform::KeyReturn, MsgEditEntry, -1},
        {"empty: left reports no selection", 0, -1, platform::KeyLeft, MsgSelectionChanged, -1},
        {"up on the first row", 3, 0, platform::KeyUp, std::nullopt, -1},
        {"down on the last row", 3, 2, platform::KeyDown, std::nullopt, -1},
        {"up moves up", 3, 1, platform::KeyUp, MsgSelectionChanged, 0},
        {"down without a selection", 3, -1, platform::KeyDown, MsgSelectionChanged, 0},
        {"up without a selection", 3, -1, platform::KeyUp, MsgSelectionChanged, 2},
        {"left drops the selection", 3, 1, platform::KeyLeft, MsgSelectionChanged, -1},
        {"enter edits the selected entry", 3, 1, platform::KeyReturn, MsgEditEntry, 1},
        {"other keys do nothing", 3, 1, platform::KeyRight, std::nullopt, -1},
    };
    MakeEntries(3);
    for (const Case& c : cases) {
        // Each case refills the list with its own row count and selection; with 0 rows the list is
        // left empty.
        List->ClearRows();
        for (int32_t i = 0; i < c.Rows; ++i)
            List->AddRow(Entries[static_cast<size_t>(i)].get());
        List->Select(c.SelectedBefore);
        Log.Messages.clear();

        Key(c.Key);
        if (!c.ExpectedMessage) {
            EXPECT_TRUE(Log.Messages.empty()) << c.Name;
            EXPECT_EQ(List->SelectedIndex(), c.SelectedBefore) << c.Name;
            continue;
        }
        ASSERT_EQ(Log.Messages.size(), 1u) << c.Name;
        EXPECT_EQ(Log.Messages[0].Message, *c.ExpectedMessage) << c.Name;
        // An edit request names its entry in lParam and a selection change names it in wParam, so
        // which parameter is checked depends on the message.
        const uintptr_t entryParam = *c.ExpectedMessage == MsgEditEntry
                                         ? static_cast<uintptr_t>(Log.Messages[0].LParam)
                                         : Log.Messages[0].WParam;
        EXPECT_EQ(RowOf(entryParam), c.ExpectedRow) << c.Name;
    }
}

TEST_F(ReminderListViewTest, ResetViewDropsTheSelectionThenSortsByPriority) {
    MakeEntries(20);
    FillInStoreOrder();
    List->SortByName();
    List->Select(15);
    ASSERT_GT(Position(), 0);
    Log.Messages.clear();

    platform::SendMessage(List->Window(), MsgResetView, 0, 0);

    // The selection is dropped and reported with 0 before the order changes back to priority
    // (wParam 0); the view then returns to the top, with the entry due soonest first.
    ASSERT_EQ(Log.Messages.size(), 2u);
    EXPECT_EQ(Log.Messages[0].Message, MsgSelectionChanged);
    EXPECT_EQ(Log.Messages[0].WParam, 0u);
    EXPECT_EQ(Log.Messages[1].Message, MsgSortModeChanged);
    EXPECT_EQ(Log.Messages[1].WParam, 0u);
    EXPECT_EQ(List->SortMode(), ListSortMode::ByPriority);
    EXPECT_EQ(List->SelectedEntry(), nullptr);
    EXPECT_EQ(Position(), 0);
    EXPECT_EQ(List->Rows().front(), Entries[0].get());
}

TEST_F(ReminderListViewTest, SortingKeepsTheSelectedEntryInView) {
    MakeEntries(20);
    FillInStoreOrder();
    ReminderEntry* last = Entries[19].get();
    List->Select(0);
    // Reversing the days puts the selected entry last by priority.
    for (size_t i = 0; i < Entries.size(); ++i)
        Entries[i]->DaysToGo = 100 - static_cast<int32_t>(i);
    // Days of 100 - i put entry 19 first with 81 days, and 200 days put the selected entry 0 last.
    Entries[0]->DaysToGo = 200;
    Log.Messages.clear();

    List->Resort();
    // Row 19 ends at 600, so keeping it in the 300-pixel window scrolls to 300, and the single
    // message reports entry 0 again.
    EXPECT_EQ(List->SelectedIndex(), 19);
    EXPECT_EQ(List->Rows().front(), last);
    EXPECT_EQ(Position(), 20 * 30 - 300);
    ASSERT_EQ(Log.Messages.size(), 1u);
    EXPECT_EQ(Log.Messages[0].WParam, Param(Entries[0].get()));
}

TEST_F(ReminderListViewTest, RemovingRows) {
    MakeEntries(4);
    FillInStoreOrder();
    ReminderEntry* second = Entries[1].get();
    ReminderEntry* fourth = Entries[3].get();

    // The selection is dropped while the row is still there, then the row goes.
    List->Select(1);
    Log.Messages.clear();
    List->RemoveRow(second);
    ASSERT_EQ(Log.Messages.size(), 1u);
    EXPECT_EQ(Log.Messages[0].Message, MsgSelectionChanged);
    EXPECT_EQ(Log.Messages[0].WParam, 0u);
    // Four rows at send show that the selection was reported while the removed row was still
    // present.
    EXPECT_EQ(Log.Messages[0].RowsAtSend, 4u);
    EXPECT_EQ(List->Rows().size(), 3u);
    ExpectConsistentSelection("after removing the selected row");

    // An earlier row goes while a later one is selected: the selection stays on its entry.
    List->Select(2);
    ASSERT_EQ(List->SelectedEntry(), fourth);
    Log.Messages.clear();
    // Removing a row above the selection shifts the selected index from 2 to 1 but keeps the
    // entry, and nothing is reported.
    List->RemoveRow(Entries[0].get());
    EXPECT_TRUE(Log.Messages.empty());
    EXPECT_EQ(List->SelectedEntry(), fourth);
    ExpectConsistentSelection("after removing an earlier row");

    // An entry that is not shown changes nothing.
    List->RemoveRow(second);
    // The second entry left the rows earlier, so removing it again must leave the two remaining
    // rows as they are.
    EXPECT_EQ(List->Rows().size(), 2u);

    List->RemoveRow(Entries[2].get());
    List->RemoveRow(fourth);
    EXPECT_TRUE(List->Rows().empty());
    // Once the last row goes, the scroll range shrinks enough to hide the bar.
    EXPECT_FALSE(platform::IsScrollBarVisible(List->Window(), platform::ScrollBarVertical));
}

// One entry changed (or, for PlaceRow, came) moves alone to where a whole sort puts it, after the
// rows equal to it; the selection stays on its entry. Reposition then reports the selection
// again as a sort does (and scrolls to the top without one); PlaceRow reports nothing and
// leaves the scroll position to its caller.
TEST_F(ReminderListViewTest, OneChangedEntryMovesAloneToItsSortedRow) {
    struct Case {
        const char* Name;
        char Mover;  // 'G' is an entry the rows do not hold yet
        int32_t Days;
        const char* MoverName;
        char Selected;  // '-' for none
        const char* Order;
    };
    // Letters A to F are entries 0 to 5, due in 1, 2, 4, 5, 6 and 8 days, so they start in order
    // ABCDEF. F renamed Cal with 4 days ties with C and lands just after it, giving ABCFDE; G
    // (Gil, 3 days) goes between B (2) and C (4).
    const Case cases[] = {
        {"to the top", 'E', 0, "Eve", '-', "EABCDF"},
        {"into the middle", 'A', 5, "Ann", 'B', "BCADEF"},
        {"to the end", 'B', 9, "Ben", 'B', "ACDEFB"},
        {"after an equal row, from below", 'F', 4, "Cal", 'D', "ABCFDE"},
        {"after an equal row, from above", 'A', 4, "Cal", 'A', "BCADEF"},
        {"where it was", 'C', 4, "Cal", 'E', "ABCDEF"},
        {"the selected row passes others", 'D', 0, "Dan", 'D', "DABCEF"},
        {"a new entry", 'G', 3, "Gil", 'C', "ABGCDEF"},
    };
    for (const bool place : {false, true}) {
        for (const Case& c : cases) {
            if (c.Mover == 'G' && !place) continue;  // Reposition is for shown entries only
            const std::string where = std::string(place ? "PlaceRow " : "Reposition ") + c.Name;
            // The list lets go of the entries before they go.
            List->Select(-1);
            // ClearRows alone keeps the selection, which is why it was dropped just before; both
            // steps come before the entries are freed.
            List->ClearRows();
            Entries.clear();
            const std::pair<const char*, int32_t> initial[] = {
                {"Ann", 1}, {"Ben", 2}, {"Cal", 4}, {"Dan", 5}, {"Eve", 6}, {"Fay", 8}, {"Gil", 0}};
            for (const auto& [name, days] : initial)
                AddEntry(EntryType::Birthday, name, days);
            // Stops one short, so G exists in the store but is not among the rows.
            for (size_t i = 0; i + 1 < Entries.size(); ++i)
                List->AddRow(Entries[i].get());
            // Seven rows are 210 pixels against a 90-pixel window, so the position has room to
            // move.
            Resize(90);  // three rows in view, so that the position can move
            const auto entryOf = [this](char letter) {
                return Entries[static_cast<size_t>(letter - 'A')].get();
            };
            List->Select(c.Selected == '-' ? -1 : static_cast<int32_t>(c.Selected - 'A'));
            // Without a selection the view moves one line down, so Reposition's return to the top
            // shows as 0 and PlaceRow must keep 30.
            if (c.Selected == '-') Scroll(platform::ScrollLineDown);
            const int32_t positionBefore = Position();
            ReminderEntry* mover = entryOf(c.Mover);
            mover->FirstName = WideString::FromUtf8(c.MoverName);
            mover->DaysToGo = c.Days;
            Log.Messages.clear();

            if (place) {
                List->PlaceRow(mover);
            } else {
                List->Reposition(mover);
            }

            std::string order;
            // Each key's second character, '1' to '7', maps back to one of the letters A to G.
            for (const ReminderEntry* row : List->Rows())
                order += static_cast<char>('A' + (row->EntryKey.View()[1] - u'1'));
            EXPECT_EQ(order, c.Order) << where;
            const ReminderEntry* selected = c.Selected == '-' ? nullptr : entryOf(c.Selected);
            EXPECT_EQ(List->SelectedEntry(), selected) << where;
            ExpectConsistentSelection(where);
            if (place) {
                EXPECT_TRUE(Log.Messages.empty()) << where;
                EXPECT_EQ(Position(), positionBefore) << where;
            } else if (selected) {
                ASSERT_EQ(Log.Messages.size(), 1u) << where;
                EXPECT_EQ(Log.Messages[0].Message, MsgSelectionChanged) << where;
                EXPECT_EQ(Log.Messages[0].WParam, Param(selected)) << where;
            } else {
                EXPECT_EQ(Position(), 0) << where;
            }
        }
    }
}

TEST_F(ReminderListViewTest, RefillAfterAnImportKeepsOrDropsTheSelectionSoundly) {
    struct Case {
        const char* Name;
        int32_t Selected;  // index in store order
        bool AddedBack;    // false: the entry left the store before the refill
        bool ExpectKept;
    };
    const Case cases[] = {
        {"selected entry comes first", 0, true, true},
        {"selected entry in the middle", 3, true, true},
        {"selected entry comes last", 5, true, true},
        {"selected entry is gone", 3, false, false},
    };
    MakeEntries(6);
    for (const Case& c : cases) {
        FillInStoreOrder();
        ReminderEntry* selected = Entries[static_cast<size_t>(c.Selected)].get();
        List->Select(c.Selected);
        // Scrolled off the top before the refill, so a final position of 0 shows that adding rows
        // returned the view to the top.
        Scroll(platform::ScrollThumbPosition, 30);
        Log.Messages.clear();

        List->ClearRows();
        for (const auto& entry : Entries) {
            if (!c.AddedBack && entry.get() == selected) continue;
            List->AddRow(entry.get());
            ExpectConsistentSelection(std::string(c.Name) + " during the refill");
        }
        // Whatever the parent was told last is what the list holds now.
        ASSERT_FALSE(Log.Messages.empty()) << c.Name;
        const Sent& last = Log.Messages.back();
        EXPECT_EQ(last.Message, MsgSelectionChanged) << c.Name;
        EXPECT_EQ(last.WParam, Param(List->SelectedEntry())) << c.Name;
        EXPECT_EQ(List->SelectedEntry(), c.ExpectKept ? selected : nullptr) << c.Name;
        // During a refill the parent may hear only of no selection or of the selected entry
        // itself, never of another entry.
        for (const Sent& sent : Log.Messages) {
            EXPECT_TRUE(sent.WParam == 0 || sent.WParam == Param(selected)) << c.Name;
        }
        EXPECT_EQ(Position(), 0) << c.Name;
        ExpectConsistentSelection(c.Name);
    }
}

TEST_F(ReminderListViewTest, ClearedWithoutRefillDropsTheSelectionAtTheNextRequest) {
    MakeEntries(3);
    FillInStoreOrder();
    List->Select(2);
    // ClearRows keeps the selected entry while the rows are empty. With no refill following, the
    // next request ends the refill and drops the selection, reported with 0.
    List->ClearRows();
    Log.Messages.clear();

    Key(platform::KeyUp);  // would select past the end if the old index were trusted
    ASSERT_GE(Log.Messages.size(), 1u);
    EXPECT_EQ(Log.Messages[0].Message, MsgSelectionChanged);
    EXPECT_EQ(Log.Messages[0].WParam, 0u);
    EXPECT_EQ(List->SelectedEntry(), nullptr);
    ExpectConsistentSelection("after the key");
}

TEST_F(ReminderListViewTest, TapSelectsAndTapBelowTheRowsDropsTheSelection) {
    MakeEntries(3);
    FillInStoreOrder();
    // Taps stay plain, and the menu guard records any popup menu, so the test can check that none
    // appears.
    platform::GestureGuard plainTap(0);
    platform::PopupMenuGuard menus;

    // y 45 falls in row 1 (30 to 60); y 95 lies below the 90 pixels that three rows fill, which
    // drops the selection.
    Tap(10, 45);
    EXPECT_EQ(List->SelectedIndex(), 1);
    Tap(200, 95);
    EXPECT_EQ(List->SelectedIndex(), -1);
    ASSERT_EQ(Log.Messages.size(), 2u);
    EXPECT_EQ(RowOf(Log.Messages[0].WParam), 1);
    EXPECT_EQ(Log.Messages[1].WParam, 0u);
    EXPECT_TRUE(menus.Shown.empty());
}

TEST_F(ReminderListViewTest, TapAndHoldMenuAsksTheParent) {
    MakeEntries(3);
    FillInStoreOrder();
    struct Case {
        const char* Name;
        uint16_t Choice;
        std::optional<uint32_t> Expected;
        bool NamesTheEntry;
    };
    const Case cases[] = {
        {"new birthday", CommandNewBirthday, MsgNewBirthday, false},
        {"new occasion", CommandNewOccasion, MsgNewOccasion, false},
        {"edit", CommandEdit, MsgEditEntry, true},
        {"delete", CommandDelete, MsgDeleteEntry, true},
        {"import", CommandImportContacts, MsgImportContacts, false},
        {"dismissed", 0, std::nullopt, false},
    };
    // Every tap becomes a tap-and-hold, and each case's menu guard returns its choice from the
    // menu; 0 stands for a dismissed menu.
    platform::GestureGuard hold(platform::GestureContextMenu);
    for (const Case& c : cases) {
        platform::PopupMenuGuard menus(c.Choice);
        // y 75 falls in row 2 (60 to 90). That row is selected and reported before the menu opens,
        // so the log starts with the selection.
        Tap(30, 75);
        platform::PumpMessages();

        ASSERT_EQ(menus.Shown.size(), 1u) << c.Name;
        const platform::PopupMenuRecord& shown = menus.Shown[0];
        EXPECT_EQ(shown.Owner, List->Window()) << c.Name;
        EXPECT_EQ(shown.ScreenPoint, platform::ClientToScreen(List->Window(), {30, 75}));
        ASSERT_EQ(shown.Items.size(), 6u) << c.Name;
        EXPECT_EQ(shown.Items[2].Text, u"Edit") << c.Name;
        EXPECT_EQ(shown.Items[2].Flags & platform::MenuGrayed, 0u) << c.Name;

        ASSERT_EQ(Log.Messages.front().Message, MsgSelectionChanged) << c.Name;
        EXPECT_EQ(RowOf(Log.Messages.front().WParam), 2) << "the row is selected first";
        const size_t requests = Log.Messages.size() - 1;
        // Only the selection change comes first. A chosen item adds one request with wParam 0,
        // naming the entry in lParam only for edit and delete; a dismissed menu adds nothing.
        ASSERT_EQ(requests, c.Expected ? 1u : 0u) << c.Name;
        if (c.Expected) {
            const Sent& request = Log.Messages.back();
            EXPECT_EQ(request.Message, *c.Expected) << c.Name;
            EXPECT_EQ(request.WParam, 0u) << c.Name;
            EXPECT_EQ(request.LParam,
                      c.NamesTheEntry ? static_cast<intptr_t>(Param(Entries[2].get())) : 0)
                << c.Name;
        }
        Log.Messages.clear();
    }
}

TEST_F(ReminderListViewTest, TapAndHoldBelowTheRowsGreysEditAndDelete) {
    MakeEntries(2);
    FillInStoreOrder();
    platform::GestureGuard hold(platform::GestureContextMenu);
    platform::PopupMenuGuard menus;

    // Two rows fill 60 pixels, so y 200 lies below them; no row is under the point, so the entry
    // items are greyed.
    Tap(30, 200);

    ASSERT_EQ(menus.Shown.size(), 1u);
    struct Expected {
        uint16_t Command;
        const char16_t* Text;
        bool Grayed;
    };
    const Expected items[] = {{CommandNewBirthday, u"New Birthday", false},
                              {CommandNewOccasion, u"New Occasion", false},
                              {CommandEdit, u"Edit", true},
                              {CommandDelete, u"Delete", true},
                              {0, u"", false},
                              {CommandImportContacts, u"Import from contacts", false}};
    const auto& shown = menus.Shown[0].Items;
    ASSERT_EQ(shown.size(), std::size(items));
    for (size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i].Command, items[i].Command) << i;
        // The fifth item is a separator with command 0, so it is checked by its flag alone.
        if (items[i].Command == 0) {
            EXPECT_NE(shown[i].Flags & platform::MenuSeparator, 0u) << i;
            continue;
        }
        EXPECT_EQ(shown[i].Text, items[i].Text) << i;
        EXPECT_EQ((shown[i].Flags & platform::MenuGrayed) != 0, items[i].Grayed) << i;
    }
}

TEST_F(ReminderListViewTest, KeyboardMenuOpensUnderTheSelectedRowWithoutChangingIt) {
    struct Case {
        const char* name;
        int32_t selected;  // row selected before, -1 for none
        intptr_t lParam;   // what the window was asked
        bool shown;
        bool entryItemsGrayed;  // Edit and Delete
        int32_t atY;            // in client pixels, under the name column
    };
    constexpr intptr_t Keyboard = platform::ContextMenuFromKeyboard;
    // Row 10 lies below the 300-pixel window until it is selected, which scrolls it up to end
    // on the window's last line.
    const Case cases[] = {
        {"Menu key with row 2 selected", 2, Keyboard, true, false, 90},
        {"scrolled: under the row's new place", 10, Keyboard, true, false, 300},
        {"nothing selected: at the top, entry items grey", -1, Keyboard, true, true, 0},
        {"a context menu with a point is not the keyboard's", 2, 0x00100010, false, false, 0},
    };
    MakeEntries(12);
    FillInStoreOrder();
    for (const Case& c : cases) {
        List->Select(c.selected);
        const ReminderEntry* selectedBefore = List->SelectedEntry();
        Log.Messages.clear();
        platform::PopupMenuGuard menus;

        platform::SendMessage(List->Window(), platform::MsgContextMenu,
                              static_cast<uintptr_t>(List->Window()), c.lParam);

        ASSERT_EQ(menus.Shown.size(), c.shown ? 1u : 0u) << c.name;
        // Opening the menu from the keyboard neither selects a row nor sends anything to the
        // parent.
        EXPECT_TRUE(Log.Messages.empty()) << c.name;
        EXPECT_EQ(List->SelectedEntry(), selectedBefore) << c.name;
        if (!c.shown) continue;
        // The menu opens under the name column at x 24, at the selected row's bottom. Row 2 ends
        // at 90; row 10 ends at 330, and after scrolling by 30 it ends at 300. Without a selection
        // it opens at 0.
        EXPECT_EQ(menus.Shown[0].ScreenPoint, platform::ClientToScreen(List->Window(), {24, c.atY}))
            << c.name;
        const auto& items = menus.Shown[0].Items;
        ASSERT_EQ(items.size(), 6u) << c.name;
        EXPECT_EQ((items[2].Flags & platform::MenuGrayed) != 0, c.entryItemsGrayed) << c.name;
        EXPECT_EQ((items[3].Flags & platform::MenuGrayed) != 0, c.entryItemsGrayed) << c.name;
    }
}

TEST_F(ReminderListViewTest, EmptyListShowsTheHintOnGreyWithoutAScrollBar) {
    // Erases and repaints the whole client area, so the capture shows the empty-list picture.
    platform::InvalidateRect(List->Window(), std::nullopt, true);
    const platform::BitmapHandle shot = platform::CaptureClientForTesting(List->Window());
    const platform::Point size = platform::GetBitmapSize(shot);
    ASSERT_EQ(size.Y, 300);
    EXPECT_EQ(platform::GetBitmapPixel(shot, 2, 2), 0xF0F0F0u);
    EXPECT_EQ(platform::GetBitmapPixel(shot, size.X - 1, size.Y - 1), 0xF0F0F0u);

    // The text is drawn in colour 66 (red 66): every pixel it touches lies between the grey and
    // that dark red, and its strokes reach the colour itself.
    int32_t textPixels = 0;
    bool reachesTextColour = false;
    // The whole capture is scanned; any pixel that is not the grey background counts as text.
    for (int32_t y = 0; y < size.Y; ++y) {
        for (int32_t x = 0; x < size.X; ++x) {
            const platform::Color pixel = platform::GetBitmapPixel(shot, x, y);
            if (pixel == 0xF0F0F0u) continue;
            ++textPixels;
            EXPECT_EQ(platform::GreenOf(pixel), platform::BlueOf(pixel)) << x << "," << y;
            EXPECT_GE(platform::RedOf(pixel), platform::GreenOf(pixel)) << x << "," << y;
            // Green equal to blue, with red at least green, keeps every touched pixel on the line
            // from the grey to the text colour, anti-aliased edges included.
            if (pixel == 66u) reachesTextColour = true;
            // Centred: the text keeps away from the top and bottom edges.
            EXPECT_GT(y, 120);
            EXPECT_LT(y, 180);
        }
    }
    EXPECT_GT(textPixels, 100);
    EXPECT_TRUE(reachesTextColour);
    EXPECT_FALSE(platform::IsScrollBarVisible(List->Window(), platform::ScrollBarVertical));
    platform::DeleteBitmap(shot);
}

// Moving the selection down a short window scrolls pixels; no row may keep an old highlight.
TEST_F(ReminderListViewTest, ScrollingSelectionLeavesOneHighlightedRow) {
    MakeEntries(12);
    FillInStoreOrder();
    // Twelve rows in a 100-pixel window; the pump lets the first picture be drawn before the key
    // presses scroll pixels.
    Resize(100);
    platform::PumpMessages();
    List->Select(0);
    // Seven presses from row 0 reach row 7, which ends at 240. The position becomes 140 and the
    // row's top 70, and 70 + 30 = 100 is the window's height.
    for (int i = 0; i < 7; ++i)
        Key(platform::KeyDown);

    const platform::BitmapHandle shot = platform::CaptureClientForTesting(List->Window());
    const platform::Color highlight = platform::GetSystemColor(platform::SystemColorHighlight);
    const platform::Point size = platform::GetBitmapSize(shot);
    // Background pixels right of the marks, below the date, one per screen line.
    int32_t highlightedLines = 0;
    for (int32_t y = 0; y < size.Y; ++y) {
        if (platform::GetBitmapPixel(shot, size.X - 3, y) == highlight) ++highlightedLines;
    }
    const int32_t position = Position();
    const int32_t selectedTop = 30 * List->SelectedIndex() - position;
    EXPECT_EQ(List->SelectedIndex(), 7);
    EXPECT_EQ(selectedTop + 30, size.Y) << "the selected row ends on the last line";
    // Its 29 lines above the separator, and nothing else.
    EXPECT_EQ(highlightedLines, 29);
    platform::DeleteBitmap(shot);
}

}  // namespace
}  // namespace fen
