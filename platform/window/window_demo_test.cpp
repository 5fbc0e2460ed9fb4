// A small window that shows the layer's pieces together: a top-level window with a menu bar,
// a child with a scroll bar drawing 30-pixel rows (masked sprites, marks, "&&" text, the
// highlight colour, separator lines) and the centred single-line text. As a test it opens, paints
// and checks a few pixels; with FEN_DEMO_MS set it stays that long, for a look under Xvfb:
//   FEN_DEMO_MS=4000 xshot demo.png --title "Platform demo" -- build/platform/window_demo_test

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/window/graphics.h"
#include "platform/window/menu.h"
#include "platform/window/resources.h"
#include "platform/window/scroll_bar.h"
#include "platform/window/shell_services.h"
#include "testing/window/test_seams.h"
#include "platform/window/window.h"

namespace fen::platform {
namespace {

// Row r spans client pixels r*30 - position to r*30 - position + 29, so the separator PaintRow
// draws at top + 29 is the row's last pixel.
constexpr int32_t RowHeight = 30;
// Content height is 14 * 30 = 420 pixels; MainProc gives the scroll bar the range 0..419.
constexpr int32_t RowCount = 14;
// Fill of every row but the selected one; the test expects it at list pixel (60, 2).
constexpr Color Pale = 0xF0D0D0;

constexpr MenuItemTemplate NewItems[] = {{40005, u"Birthday"}, {40006, u"Occasion"}};
constexpr MenuItemTemplate SortItems[] = {{40010, u"By Priority", MenuChecked},
                                          {40011, u"By Name"}};
constexpr PopupTemplate Popups[] = {{u"New", NewItems}, {u"Sort", SortItems}};
constexpr MenuTemplate DemoMenu{Popups};
constexpr MenuBarButton Buttons[] = {{40001, u"New", 0}, {40007, u"Sort", 1}};
// Registered under 7300 by the test before the window exists, because MsgCreate in MainProc builds
// the bar from resource 7300.
constexpr MenuBarTemplate DemoBar{7300, Buttons};

// Handles shared by both procedures and the test; a WindowProc takes no user pointer, so they
// reach it through TheDemo.
struct Demo {
    WindowHandle Main = WindowHandle::None;
    WindowHandle List = WindowHandle::None;
    BitmapHandle Mask = BitmapHandle::None;
    BitmapHandle Picture = BitmapHandle::None;
    BitmapHandle Mark = BitmapHandle::None;
    FontHandle Bold = FontHandle::None;
    FontHandle Normal = FontHandle::None;
};

// A function-local static, so the procedures and the test share one instance.
Demo& TheDemo() {
    static Demo demo;
    return demo;
}

// A balloon-like sprite: a filled disc in the picture, black on white in the mask.
void MakeBitmaps(Demo& demo) {
    demo.Mask = CreateBitmap(16, 16, 0xFFFFFF);
    demo.Picture = CreateBitmap(16, 16, 0x000000);
    demo.Mark = CreateBitmap(11, 11, 0xC0C0C0);
    // One memory context is reselected between mask and picture for each pixel of the disc.
    const DeviceContext memory = CreateCompatibleContext(DeviceContext::None);
    for (int32_t y = 0; y < 16; ++y) {
        for (int32_t x = 0; x < 16; ++x) {
            // Keeps pixels whose squared distance from (8, 8) is at most 36 (radius 6): (8, 4)
            // gives 16 and is drawn, (0, 0) gives 128 and stays white in the mask and black in the
            // picture.
            if ((x - 8) * (x - 8) + (y - 8) * (y - 8) > 36) continue;
            SelectBitmap(memory, demo.Mask);
            FillSolidRect(memory, Rect{x, y, x + 1, y + 1}, 0x000000);
            SelectBitmap(memory, demo.Picture);
            // Upper half (y < 8) gets 0x0000FF, lower half 0x00C000.
            FillSolidRect(memory, Rect{x, y, x + 1, y + 1}, y < 8 ? 0x0000FF : 0x00C000);
        }
    }
    SelectBitmap(memory, demo.Mark);
    // A 5x5 square at 3..7 inside the 11x11 grey mark.
    FillSolidRect(memory, Rect{3, 3, 8, 8}, 0x00A000);
    DeleteContext(memory);
}

// Paints one row whose top edge is at `top` (negative when partly scrolled off) across 0..right.
void PaintRow(DeviceContext context, int32_t top, int32_t right, int32_t row, bool selected) {
    const Demo& demo = TheDemo();
    FillSolidRect(context, Rect{0, top, right, top + RowHeight},
                  selected ? GetSystemColor(SystemColorHighlight) : Pale);
    SetBackgroundMode(context, BackgroundMode::Transparent);
    const DeviceContext memory = CreateCompatibleContext(context);
    const BitmapHandle previous = SelectBitmap(memory, demo.Mask);
    // The order matters: the mask's black disc clears the row pixels under the shape and its white
    // keeps the rest, then the picture, black outside the disc, adds its colours only inside.
    BitBlt(context, 3, top + 4, 16, 16, memory, 0, 0, RasterSourceAnd);
    SelectBitmap(memory, demo.Picture);
    BitBlt(context, 3, top + 4, 16, 16, memory, 0, 0, RasterSourcePaint);
    SelectBitmap(memory, demo.Mark);
    BitBlt(context, right - 52, top + 15, 11, 11, memory, 0, 0, RasterSourceCopy);
    // The previous bitmap goes back before the context is deleted.
    SelectBitmap(memory, previous);
    DeleteContext(memory);

    const FontHandle old = SelectFont(context, demo.Bold);
    SetTextColor(context, selected ? 0xFFFFFF : 0);
    Rect name{24, top, right - 54, top + 13};
    // The row index picks the letter: row 0 gives 'A', row 2 gives 'C'.
    DrawText(context, u"Ann && Bob " + std::u16string(1, static_cast<char16_t>(u'A' + row)), name,
             0);
    SelectFont(context, demo.Normal);
    Rect date{right - 53, top, right, top + 15};
    DrawText(context, u"05/03/74", date, 0);
    SetTextColor(context, selected ? 0xA0A0A0 : 0x606060);
    Rect phrase{24, top + 13, right - 60, top + 30};
    DrawText(context, u"30 in 12 days", phrase, 0);
    SelectFont(context, old);
    DrawLine(context, Point{0, top + 29}, Point{right, top + 29});
}

intptr_t ListProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    switch (message) {
        // Returning 1 without filling: MsgPaint covers the client with rows and the trailing fill.
        case MsgEraseBackground:
            return 1;
        case MsgPaint: {
            const Rect client = GetClientRect(window);
            ScrollInfo info{ScrollMaskPosition};
            GetScrollInfo(window, ScrollBarVertical, info);
            const DeviceContext context = BeginPaint(window);
            // E.g. position 45 gives first row 1, whose top is 30 - 45 = -15, half hidden.
            const int32_t first = info.Position / RowHeight;
            // Stops after the last row or at the first row whose top lies at or below the client
            // bottom.
            for (int32_t row = first;
                 row < RowCount && row * RowHeight - info.Position < client.Bottom; ++row) {
                // Row 1 is always drawn selected; the test checks it at y = 33.
                PaintRow(context, row * RowHeight - info.Position, client.Right, row, row == 1);
            }
            // Covers the client below the last row when the content ends inside it.
            FillSolidRect(
                context, Rect{0, RowCount * RowHeight - info.Position, client.Right, client.Bottom},
                0xF0F0F0);
            EndPaint(window, context);
            return 0;
        }
        case MsgVScroll: {
            ScrollInfo info{ScrollMaskAll};
            GetScrollInfo(window, ScrollBarVertical, info);
            int32_t next = info.Position;
            // Line steps move one row; other request codes leave the position as it was.
            if (LowWord(wParam) == ScrollLineDown) next += RowHeight;
            if (LowWord(wParam) == ScrollLineUp) next -= RowHeight;
            if (LowWord(wParam) == ScrollThumbTrack || LowWord(wParam) == ScrollThumbPosition) {
                // The thumb position comes in the high word, so it is limited to 16 bits.
                next = static_cast<int32_t>(HighWord(wParam));
            }
            const int32_t before = info.Position;
            info.Mask = ScrollMaskPosition;
            info.Position = next;
            // The pixels move by the position the bar returns, not by `next`: before 30 and now 60
            // give dy = -30, one row up.
            const int32_t now = SetScrollInfo(window, ScrollBarVertical, info, true);
            ScrollWindow(window, 0, before - now);
            return 0;
        }
        default:
            return DefaultWindowProc(window, message, wParam, lParam);
    }
}

intptr_t MainProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    Demo& demo = TheDemo();
    switch (message) {
        case MsgCreate: {
            // Set here because this procedure runs inside CreateWindow, before it returns the
            // handle.
            demo.Main = window;
            MenuBarRequest bar{window, MenuBarFromResource, 7300, WindowHandle::None};
            CreateMenuBar(bar);
            const Rect client = GetClientRect(window);
            // The list takes the top half of the client; the lower half shows the hint text.
            demo.List = CreateWindow(u"DemoList", u"",
                                     StyleChild | StyleVisible | StyleVScroll | StyleTabStop, 0, 0,
                                     client.Right, client.Bottom / 2, window, 0);
            // Page is half the client height; with 420 pixels of content against that page the bar
            // shows, which the test checks.
            SetScrollInfo(demo.List, ScrollBarVertical,
                          ScrollInfo{ScrollMaskAll, 0, RowCount * RowHeight - 1,
                                     static_cast<uint32_t>(client.Bottom / 2), 0, 0},
                          true);
            return 0;
        }
        case MsgSize:
            // MsgSize can arrive while List is still None, so it is skipped until the child
            // exists.
            if (demo.List != WindowHandle::None) {
                // lParam carries the new width in the low word and height in the high word; the
                // list keeps the top half.
                MoveWindow(demo.List, 0, 0, LowWord(static_cast<uintptr_t>(lParam)),
                           static_cast<int32_t>(HighWord(static_cast<uintptr_t>(lParam)) / 2),
                           false);
                // Only the page changes; range and position stay.
                ScrollInfo page{
                    ScrollMaskPage, 0, 0, HighWord(static_cast<uintptr_t>(lParam)) / 2, 0, 0};
                SetScrollInfo(demo.List, ScrollBarVertical, page, true);
            }
            return 0;
        case MsgPaint: {
            const Rect client = GetClientRect(window);
            const DeviceContext context = BeginPaint(window);
            FillSolidRect(context, client, 0xF0F0F0);
            const FontHandle old = SelectFont(context, demo.Normal);
            SetBackgroundMode(context, BackgroundMode::Transparent);
            SetTextColor(context, 66);
            Rect lower{0, client.Bottom / 2, client.Right, client.Bottom};
            DrawText(context, u"Tap and hold to add new entries", lower, 37);
            SelectFont(context, old);
            EndPaint(window, context);
            return 0;
        }
        case MsgDestroy:
            // Ends the program's loop: the test's RunMessageLoop then returns this 0.
            PostQuitMessage(0);
            return 0;
        default:
            return DefaultWindowProc(window, message, wParam, lParam);
    }
}

TEST(WindowDemoTest, OpensPaintsAndCloses) {
    Demo& demo = TheDemo();
    // Menu and bar must be registered before CreateWindow, whose MsgCreate builds the bar.
    RegisterMenu(7300, DemoMenu);
    RegisterMenuBar(7300, DemoBar);
    // Bitmaps and fonts are made first, because painting during creation or UpdateWindow uses
    // them.
    MakeBitmaps(demo);
    demo.Bold = CreateFont(FontDescription{u"System", 13, 700});
    demo.Normal = CreateFont(FontDescription{u"System", 13, 400});
    // Main repaints fully on width or height change (3 = both redraw bits) and is erased to white;
    // the list class is global and has no background.
    RegisterWindowClass(WindowClass{u"DemoMain", 3, MainProc, 0xFFFFFF});
    RegisterWindowClass(WindowClass{u"DemoList", 0x4000, ListProc, std::nullopt});
    const WindowHandle main =
        CreateWindow(u"DemoMain", u"Platform demo", StyleVisible, DefaultPosition, DefaultPosition,
                     DefaultPosition, DefaultPosition, WindowHandle::None, 0);
    ASSERT_NE(main, WindowHandle::None);
    ShowWindow(main, ShowShow);
    // Paints now so the capture below sees the rows without running the loop.
    UpdateWindow(main);

    // Captured pixels are list client coordinates, position 0.
    const BitmapHandle rows = CaptureClientForTesting(demo.List);
    EXPECT_EQ(GetBitmapPixel(rows, 60, 2), Pale);
    EXPECT_EQ(GetBitmapPixel(rows, 60, 29), 0u) << "separator line";
    EXPECT_EQ(GetBitmapPixel(rows, 60, 33), GetSystemColor(SystemColorHighlight))
        << "selected second row";
    // List pixel (11, 8) is sprite pixel (8, 4), inside the disc and in its upper, 0x0000FF half.
    EXPECT_EQ(GetBitmapPixel(rows, 11, 4 + 4), 0x0000FFu) << "sprite over the row";
    // List pixel (3, 4) is sprite pixel (0, 0), outside the disc, so the row fill shows.
    EXPECT_EQ(GetBitmapPixel(rows, 3, 4), Pale) << "outside the sprite's shape";
    DeleteBitmap(rows);
    EXPECT_TRUE(IsScrollBarVisible(demo.List, ScrollBarVertical));

    const char* stay = std::getenv("FEN_DEMO_MS");
    // 200 ms without FEN_DEMO_MS; a value atoi cannot read gives 0.
    PumpMessagesFor(stay ? std::atoi(stay) : 200);
    // MsgDestroy makes MainProc post the quit message, so the loop below returns rather than
    // waiting.
    DestroyWindow(main);
    EXPECT_EQ(RunMessageLoop(AcceleratorTable::None), 0);
}

}  // namespace
}  // namespace fen::platform
