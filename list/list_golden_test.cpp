// The list's pixels compared one by one with reference images kept in list/golden/. A change
// that moves, recolours or forgets a single pixel of a row or of the list fails here.
// FEN_UPDATE_GOLDEN=1 writes the images anew (look at every changed one before committing);
// a failing case leaves what it drew as NAME.actual.png in the test's working folder.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "base/wide_string.h"
#include "data/reminder_entry.h"
#include "list/reminder_list_view.h"
#include "list/row_painter.h"
#include "testing/clock_guards.h"
#include "platform/window/graphics.h"
#include "platform/window/messages.h"
#include "platform/window/scroll_bar.h"
#include "testing/window/test_seams.h"
#include "platform/window/window.h"
#include "resources/bitmap_resources.h"

namespace fen {
namespace {

using platform::BitmapHandle;
using platform::Color;
using platform::WindowHandle;

// Width of every row surface and every list window; rows are painted from x 0 to this edge.
constexpr int32_t Width = 240;
// Each row surface starts in this colour, so a pixel the painter never touches keeps it and
// differs from a reference that has the row's own colour there.
constexpr Color Unpainted = 0x123456;

// FEN_GOLDEN_DIR comes from the build; for "row_long_name" the path is
// FEN_GOLDEN_DIR/row_long_name.png.
std::string GoldenPath(const std::string& name) {
    return std::string(FEN_GOLDEN_DIR) + "/" + name + ".png";
}

// Writes the three components after "#", separated by commas, with the stream in hexadecimal mode.
std::string Hex(Color color) {
    std::ostringstream text;
    text << "#" << std::hex << platform::RedOf(color) << "," << platform::GreenOf(color) << ","
         << platform::BlueOf(color);
    return text.str();
}

// Empty when every pixel matches; otherwise how many differ and where the first one is.
std::string CompareWithGolden(BitmapHandle drawn, const std::string& name) {
    // Any value of the variable, even an empty one, switches to update mode: the drawing becomes
    // the reference and nothing is compared.
    if (std::getenv("FEN_UPDATE_GOLDEN")) {
        return platform::SaveBitmapForTesting(drawn, GoldenPath(name)) ? "" : "cannot write";
    }
    const BitmapHandle golden = platform::LoadImageFileForTesting(GoldenPath(name));
    // A missing reference fails the case rather than letting it pass.
    if (golden == BitmapHandle::None) return "no reference image " + GoldenPath(name);
    std::string difference;
    const platform::Point size = platform::GetBitmapSize(drawn);
    // On a size mismatch the loop below never starts, since the difference is already set, so the
    // result reads "0 pixels differ, sizes differ".
    if (size != platform::GetBitmapSize(golden)) difference = "sizes differ";
    int32_t count = 0;
    // The outer test runs once per row, so counting stops at the end of the first row that has a
    // difference.
    for (int32_t y = 0; difference.empty() && y < size.Y; ++y) {
        for (int32_t x = 0; x < size.X; ++x) {
            const Color got = platform::GetBitmapPixel(drawn, x, y);
            const Color want = platform::GetBitmapPixel(golden, x, y);
            if (got == want) continue;
            // Only the first mismatch is described; the post-increment makes later ones only add
            // to the count.
            if (count++ == 0) {
                difference = "first at " + std::to_string(x) + "," + std::to_string(y) + ": " +
                             Hex(got) + " where the reference has " + Hex(want);
            }
        }
    }
    // The reference is freed on every path after its load; the drawn bitmap stays the caller's to
    // delete.
    platform::DeleteBitmap(golden);
    if (difference.empty()) return "";
    // Written to the working folder, not beside the reference; a failure to save is ignored.
    platform::SaveBitmapForTesting(drawn, name + ".actual.png");
    return std::to_string(count) + " pixels differ, " + difference;
}

// Sets the date and the shown numbers directly on the entry, so the row shows exactly these
// values. The name goes to FirstName for a birthday and to Description for an occasion; any other
// type gets no name.
std::unique_ptr<ReminderEntry> MakeEntry(EntryType type, const char* name, int32_t daysToGo,
                                         int32_t flags, int32_t age = 0, int32_t year = 0) {
    auto entry = std::make_unique<ReminderEntry>(type, WideString(u"#1"));
    if (type == EntryType::Birthday) entry->FirstName = WideString::FromUtf8(name);
    if (type == EntryType::Occasion) entry->Description = WideString::FromUtf8(name);
    entry->DOBDay = 5;
    entry->DOBMonth = 3;
    entry->DOBYear = year;
    entry->ScheduleFlags = flags;
    entry->DaysToGo = daysToGo;
    entry->AgeAtNext = age;
    return entry;
}

// The locale and palette guards are members, so they are in place before SetUp runs and are undone
// only when the fixture is destroyed.
class GoldenTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterBitmapResources();
        Fonts.Normal = platform::CreateFont({u"System", 13, 400});
        Fonts.Bold = platform::CreateFont({u"System", 13, 700});
    }
    void TearDown() override {
        // The views that use these fonts are locals of the test bodies and are already gone by
        // now.
        platform::DeleteFont(Fonts.Normal);
        platform::DeleteFont(Fonts.Bold);
    }
    // The date's order and the highlight come from the desktop: both are fixed here.
    platform::LocaleGuard Locale{"en_GB"};
    platform::PaletteGuard Palette{platform::TestPalette::Light};
    ListFonts Fonts;
};

TEST_F(GoldenTest, RowsOfEveryKind) {
    // No window is ever created for this view; its constructor loads the bitmaps that RowPainter
    // borrows through Bitmaps().
    ReminderListView list(Fonts);  // only for its bitmaps
    struct Case {
        const char* Name;
        std::unique_ptr<ReminderEntry> Entry;
        bool Selected;
    };
    // Covers both entry types, selected and unselected rows, a day count of 0, a name too long for
    // the row and several non-Latin scripts.
    Case cases[] = {
        {"row_birthday_card", MakeEntry(EntryType::Birthday, "Ann & Bob", 12, 1, 30, 1974), false},
        {"row_birthday_gift_today", MakeEntry(EntryType::Birthday, "Zoe", 0, 2), false},
        {"row_birthday_both_selected", MakeEntry(EntryType::Birthday, "Ann", 1, 3, 40, 1986), true},
        {"row_occasion_task", MakeEntry(EntryType::Occasion, "Wedding", 20, 4, 10, 2016), false},
        {"row_occasion_selected", MakeEntry(EntryType::Occasion, "Party", 3, 4), true},
        {"row_long_name",
         MakeEntry(EntryType::Birthday, "Maximilian Featherstonehaugh-Worthington", 5, 0), false},
        {"row_right_to_left", MakeEntry(EntryType::Birthday, "שרה לוי", 7, 1), false},
        {"row_arabic_selected", MakeEntry(EntryType::Occasion, "عيد ميلاد سعيد", 9, 4), true},
        {"row_cjk_and_emoji", MakeEntry(EntryType::Birthday, "王小明 さくら 🎂", 2, 0), false},
    };
    for (const Case& c : cases) {
        const BitmapHandle surface = platform::CreateBitmap(Width, 30, Unpainted);
        // A memory context; the surface is selected into it, so the painting lands in the bitmap.
        const platform::DeviceContext context =
            platform::CreateCompatibleContext(platform::DeviceContext::None);
        platform::SelectBitmap(context, surface);
        RowPainter(list.Bitmaps(), Fonts).Paint(context, 0, Width, 0, *c.Entry, c.Selected);
        platform::DeleteContext(context);
        // The case name labels a failure, and EXPECT lets the remaining rows still be checked.
        EXPECT_EQ(CompareWithGolden(surface, c.Name), "") << c.Name;
        platform::DeleteBitmap(surface);
    }
}

// The frame only hosts the list: whatever the list sends its parent gets default handling.
intptr_t FrameProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    return platform::DefaultWindowProc(window, message, wParam, lParam);
}

// The whole list after what a user does to it: every step paints before the next, so a step
// that leaves old pixels behind shows in the final image.
class ListGoldenTest : public GoldenTest {
protected:
    void SetUp() override {
        GoldenTest::SetUp();
        ReminderListView::RegisterListClass(platform::CurrentInstance());
        platform::WindowClass frame;
        frame.Name = u"GoldenFrame";
        frame.Proc = FrameProc;
        platform::RegisterWindowClass(frame);
    }

    // Entry i is an occasion named "Event i" when i % 3 == 1 and a birthday named "Name i"
    // otherwise. Each has i days to go. A birthday's flags are i % 4, and an occasion's alternate
    // between 0 and 4. So i = 4 gives "Name 4" with flags 0, and i = 7 gives "Event 7" with flags
    // 4.
    std::string Run(const char* name, int32_t rows, int32_t height,
                    const std::vector<std::function<void(ReminderListView&)>>& steps) {
        const WindowHandle frame = platform::CreateWindow(u"GoldenFrame", u"Golden", 0, 0, 0, Width,
                                                          400, WindowHandle::None, 0);
        // Declared before the list, so they are destroyed after it; the list only holds pointers
        // to them.
        std::vector<std::unique_ptr<ReminderEntry>> entries;
        for (int32_t i = 0; i < rows; ++i) {
            const bool birthday = i % 3 != 1;
            const std::string entryName = (birthday ? "Name " : "Event ") + std::to_string(i);
            entries.push_back(MakeEntry(birthday ? EntryType::Birthday : EntryType::Occasion,
                                        entryName.c_str(), i, birthday ? i % 4 : 4 * (i % 2)));
        }
        ReminderListView list(Fonts);
        list.Create(frame, platform::CurrentInstance(), {0, 0, Width, height});
        list.ClearRows();
        for (const auto& entry : entries)
            list.AddRow(entry.get());
        // The first full paint, before any step runs.
        platform::InvalidateRect(list.Window(), std::nullopt, true);
        platform::UpdateWindow(list.Window());
        for (const auto& step : steps) {
            step(list);
            // Paints what the step invalidated at once, so anything a step leaves behind is on
            // screen before the next step draws.
            platform::UpdateWindow(list.Window());
        }
        // Wherever the steps left the rows, the bar's thumb says the same.
        platform::ScrollInfo info{platform::ScrollMaskPosition};
        platform::GetScrollInfo(list.Window(), platform::ScrollBarVertical, info);
        const int32_t thumb =
            platform::ScrollThumbShown(list.Window(), platform::ScrollBarVertical);
        // A result of -1 from ScrollThumbShown skips this check.
        if (thumb != -1 && thumb != info.Position) {
            ADD_FAILURE() << name << ": thumb at " << thumb << ", rows at " << info.Position;
        }
        const BitmapHandle shot = platform::CaptureClientForTesting(list.Window());
        const std::string result = CompareWithGolden(shot, name);
        platform::DeleteBitmap(shot);
        platform::DestroyWindow(frame);
        // Handles what the destruction left queued while the list and its entries still exist.
        platform::PumpMessages();
        return result;
    }
};

// The request goes in the low word and the thumb in the high word, where ScrollBy reads them back.
void Scroll(ReminderListView& list, uint32_t request, int32_t thumb = 0) {
    platform::SendMessage(list.Window(), platform::MsgVScroll,
                          platform::MakeParam(request, static_cast<uint32_t>(thumb)), 0);
}

TEST_F(ListGoldenTest, ListAfterSelectScrollAndResize) {
    using Step = std::function<void(ReminderListView&)>;
    // Each factory captures its arguments by value, so every step in the table stands on its own.
    const auto select = [](int32_t index) -> Step {
        return [index](ReminderListView& list) { list.Select(index); };
    };
    const auto scroll = [](uint32_t request, int32_t thumb = 0) -> Step {
        return [request, thumb](ReminderListView& list) { Scroll(list, request, thumb); };
    };
    const auto wheel = [](int32_t pixels, int32_t angle) -> Step {
        return [pixels, angle](ReminderListView& list) {
            platform::WheelForTesting(list.Window(), pixels, angle);
        };
    };
    const auto resize = [](int32_t height) -> Step {
        return [height](ReminderListView& list) { list.MoveTo(0, 0, Width, height); };
    };
    struct Case {
        const char* Name;
        int32_t Rows;
        int32_t Height;
        std::vector<Step> Steps;
    };
    const Case cases[] = {
        {"list_empty", 0, 120, {}},
        {"list_grey_below_rows", 3, 120, {}},
        {"list_selection_moves", 3, 120, {select(0), select(2)}},
        {"list_line_down_and_thumb",
         10,
         150,
         {select(1), scroll(platform::ScrollLineDown), scroll(platform::ScrollThumbTrack, 47)}},
        {"list_page_down_then_up_a_line",
         10,
         150,
         {scroll(platform::ScrollPageDown), scroll(platform::ScrollLineUp)}},
        {"list_select_half_hidden_row", 10, 100, {select(3)}},
        {"list_thumb_to_the_end", 10, 150, {scroll(platform::ScrollThumbPosition, 9999)}},
        // A touchpad moves the rows pixel by pixel; a wheel notch moves them by whole rows.
        {"list_touchpad_and_wheel",
         10,
         150,
         {select(2), wheel(-7, -60), wheel(-5, -40), wheel(0, -120), wheel(0, 120), wheel(3, 20)}},
        {"list_resize_keeps_selection_in_view",
         10,
         150,
         {select(8), resize(75), resize(150), select(7)}},
    };
    // Each case builds its own frame and list, and a failing case does not stop the rest.
    for (const Case& c : cases) {
        EXPECT_EQ(Run(c.Name, c.Rows, c.Height, c.Steps), "") << c.Name;
    }
}

}  // namespace
}  // namespace fen
