/*
 * Tests of the window layer's public calls. They use a probe class whose procedure records every
 * message in one shared ProbeState, answers a few test messages, and paints in a chosen colour.
 * The fixture resets that state and registers the class before each test. Afterwards it destroys
 * every window it made and pumps messages, so that destroyed records are freed. Tests cover send
 * and post order, timers, quitting, accelerators, painting and scrolling (checked pixel by pixel
 * through client captures), scroll bar rules, wheel input, FindWindow and procedure replacement.
 */
#include "platform/window/window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QWheelEvent>
#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "platform/window/graphics.h"
#include "platform/window/resources.h"
#include "platform/window/scroll_bar.h"
#include "platform/window/window_internal.h"
#include "testing/window/test_seams.h"

namespace fen::platform {
namespace {

// Numbered above MsgUser so that they do not collide with the layer's own messages.
constexpr uint32_t MsgProbe = MsgUser + 1;
constexpr uint32_t MsgNested = MsgUser + 2;

// What the test window's procedure saw, and what it answers.
struct ProbeState {
    std::vector<SpiedMessage> Seen;
    // Answering MsgCreate with -1 makes CreateWindow fail and return WindowHandle::None.
    bool RefuseCreate = false;
    // Makes the MsgSize handler destroy its own window, to test a caller that outlives the window
    // it called.
    bool DestroyOnSize = false;
    // Paint: which colour fills the painted area, and the areas painted.
    Color PaintColor = 0xFFFFFF;
    // The Area reported by BeginPaint for each MsgPaint, in order.
    std::vector<Rect> Painted;
};

// A single static is shared by all tests, and SetUp replaces it with a fresh state.
ProbeState& Probe() {
    static ProbeState state;
    return state;
}

intptr_t ProbeProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    // Recorded before anything is answered, so a refused MsgCreate still appears in Seen.
    Probe().Seen.push_back({window, message, wParam, lParam});
    switch (message) {
        case MsgCreate:
            return Probe().RefuseCreate ? -1 : 0;
        case MsgProbe:
            // Doubles wParam, so sending 21 answers 42.
            return static_cast<intptr_t>(wParam) * 2;
        case MsgSize:
            if (Probe().DestroyOnSize) DestroyWindow(window);
            return 0;
        case MsgNested:
            // A send from inside a handler runs at once, too.
            return SendMessage(window, MsgProbe, wParam, 0) + 1;
        case MsgPaint: {
            PaintInfo info;
            const DeviceContext context = BeginPaint(window, &info);
            // Fills the whole client. The painting test expects only the invalid area of the image
            // to change.
            FillSolidRect(context, GetClientRect(window), Probe().PaintColor);
            EndPaint(window, context);
            Probe().Painted.push_back(info.Area);
            return 0;
        }
        default:
            return DefaultWindowProc(window, message, wParam, lParam);
    }
}

// Keeps the wanted messages in arrival order, repeats included, so callers can check the order.
std::vector<uint32_t> MessagesOf(const std::vector<SpiedMessage>& seen,
                                 std::vector<uint32_t> wanted) {
    std::vector<uint32_t> found;
    for (const SpiedMessage& message : seen) {
        if (std::find(wanted.begin(), wanted.end(), message.Message) != wanted.end())
            found.push_back(message.Message);
    }
    return found;
}

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        Probe() = ProbeState{};
        // Registering the same name again replaces the class, so every test gets the probe
        // procedure.
        RegisterWindowClass(WindowClass{u"ProbeClass", 0, ProbeProc, std::nullopt});
    }
    void TearDown() override {
        for (WindowHandle window : Windows)
            DestroyWindow(window);
        // Pumping lets the queued burial of destroyed records run before the next test.
        PumpMessages();
    }
    // A visible 200x150 top-level window by default. The handle is kept even when creation was
    // refused.
    WindowHandle Make(uint32_t style = StyleVisible, int32_t width = 200, int32_t height = 150) {
        const WindowHandle window =
            CreateWindow(u"ProbeClass", u"Probe", style, DefaultPosition, DefaultPosition, width,
                         height, WindowHandle::None, 0);
        Windows.push_back(window);
        return window;
    }
    std::vector<WindowHandle> Windows;
};

TEST_F(WindowTest, SendRunsTheProcedureBeforeItReturns) {
    const WindowHandle window = Make();
    // Drops the messages from creation, so only the send is counted.
    Probe().Seen.clear();
    EXPECT_EQ(SendMessage(window, MsgProbe, 21, 0), 42);
    ASSERT_EQ(Probe().Seen.size(), 1u);
    EXPECT_EQ(Probe().Seen[0].Message, MsgProbe);
    // A send made from inside a handler also runs at once and nests: 5 becomes 11.
    EXPECT_EQ(SendMessage(window, MsgNested, 5, 0), 11);
}

// A destroyed handle and the null handle both answer 0, false or empty rectangles instead of
// failing.
TEST_F(WindowTest, DeadOrZeroHandlesAnswerNeutrally) {
    const WindowHandle window = Make();
    ASSERT_TRUE(DestroyWindow(window));
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(SendMessage(window, MsgProbe, 1, 0), 0);
    EXPECT_FALSE(PostMessage(window, MsgProbe, 1, 0));
    EXPECT_EQ(SendMessage(WindowHandle::None, MsgProbe, 1, 0), 0);
    EXPECT_EQ(GetClientRect(window), Rect{});
    EXPECT_EQ(GetClientHeight(window), 0);
}

TEST_F(WindowTest, CreateSendsCreateThenSizeAndMinusOneRefuses) {
    const WindowHandle window = Make();
    ASSERT_NE(window, WindowHandle::None);
    // Only these two are kept, because other messages may come during creation. The check is that
    // MsgCreate comes before MsgSize.
    const auto order = MessagesOf(Probe().Seen, {MsgCreate, MsgSize});
    ASSERT_GE(order.size(), 2u);
    EXPECT_EQ(order[0], MsgCreate);
    EXPECT_EQ(order[1], MsgSize);

    Probe().RefuseCreate = true;
    EXPECT_EQ(Make(), WindowHandle::None);
}

TEST_F(WindowTest, WindowDestroyedByItsOwnHandlerLeavesTheCallerSafe) {
    // Run under the address sanitizer: the layer must not touch the freed window afterwards.
    const WindowHandle window = Make(StyleVisible | StyleVScroll);
    // The resize sends MsgSize, whose handler destroys the window while MoveWindow is still
    // running.
    Probe().DestroyOnSize = true;
    EXPECT_TRUE(MoveWindow(window, 0, 0, 120, 80, true));
    EXPECT_FALSE(IsWindow(window));
    // Calls on the dead handle must answer 0 without reaching the record, which still waits to be
    // freed.
    EXPECT_EQ(
        SetScrollInfo(window, ScrollBarVertical, ScrollInfo{ScrollMaskAll, 0, 10, 5, 0, 0}, true),
        0);
    // Lets the queued burial free the record while the sanitizer watches.
    PumpMessages();
}

TEST_F(WindowTest, ChildrenAreDestroyedAfterTheirParent) {
    const WindowHandle parent = Make();
    const WindowHandle child =
        CreateWindow(u"ProbeClass", u"", StyleChild | StyleVisible, 0, 0, 50, 50, parent, 0);
    ASSERT_NE(child, WindowHandle::None);
    EXPECT_EQ(GetParent(child), parent);
    Probe().Seen.clear();
    DestroyWindow(parent);
    std::vector<WindowHandle> destroyed;
    for (const SpiedMessage& message : Probe().Seen) {
        if (message.Message == MsgDestroy) destroyed.push_back(message.Window);
    }
    // MsgDestroy reaches the parent first, then its child.
    EXPECT_EQ(destroyed, (std::vector<WindowHandle>{parent, child}));
    EXPECT_FALSE(IsWindow(child));
}

TEST_F(WindowTest, PostedMessagesAndTimersArriveInOrder) {
    const WindowHandle window = Make();
    MessageSpyGuard spy(window);
    for (uintptr_t n = 1; n <= 3; ++n)
        PostMessage(window, MsgProbe, n, 0);
    EXPECT_TRUE(spy.Received.empty()) << "a post must not run the procedure at once";
    PumpMessages();
    ASSERT_EQ(spy.Only(MsgProbe).size(), 3u);
    for (uintptr_t n = 1; n <= 3; ++n)
        EXPECT_EQ(spy.Only(MsgProbe)[n - 1].WParam, n);

    spy.Received.clear();
    ASSERT_TRUE(SetTimer(window, 77, 20));
    PostMessage(window, MsgProbe, 100, 0);
    // A 20 ms timer over 150 ms fires several times between the two posts.
    PumpMessagesFor(150);
    PostMessage(window, MsgProbe, 200, 0);
    PumpMessages();
    KillTimer(window, 77);
    const auto order = MessagesOf(spy.Received, {MsgProbe, MsgTimer});
    ASSERT_GE(order.size(), 3u) << "at least one timer message between the two posts";
    EXPECT_EQ(order.front(), MsgProbe);
    EXPECT_EQ(order.back(), MsgProbe);
    // Everything between the first and the last post must be a timer message.
    for (size_t i = 1; i + 1 < order.size(); ++i)
        EXPECT_EQ(order[i], MsgTimer);
    EXPECT_EQ(spy.Only(MsgTimer).front().WParam, 77u);
}

TEST_F(WindowTest, AtMostOneTimerMessageWaits) {
    const WindowHandle window = Make();
    MessageSpyGuard spy(window);
    SetTimer(window, 1, 10);
    // Several periods pass while nothing is delivered: the queue holds one timer message.
    PumpMessagesFor(15);
    spy.Received.clear();
    // Eight periods pass with nothing delivered. Up to two timer messages are allowed, not eight.
    std::this_thread::sleep_for(std::chrono::milliseconds(80));
    QCoreApplication::processEvents();  // timers fire and post
    QCoreApplication::processEvents();
    KillTimer(window, 1);
    PumpMessages();
    EXPECT_LE(spy.Only(MsgTimer).size(), 2u);
}

TEST_F(WindowTest, QuitEndsTheLoopWithItsExitCodeAfterEarlierMessages) {
    const WindowHandle window = Make();
    MessageSpyGuard spy(window);
    PostMessage(window, MsgProbe, 1, 0);
    // The quit is posted after the probe, so the probe is delivered before the loop returns 7.
    PostQuitMessage(7);
    EXPECT_EQ(RunMessageLoop(AcceleratorTable::None), 7);
    EXPECT_EQ(spy.Only(MsgProbe).size(), 1u);
}

// Ctrl+A maps to command 40003, and Ctrl+Q to command 1.
constexpr AcceleratorEntry TestAccelerators[] = {
    {AcceleratorVirtualKey | AcceleratorControl, 'A', 40003},
    {AcceleratorVirtualKey | AcceleratorControl, 'Q', 1},
};

TEST_F(WindowTest, AcceleratorsBecomeCommandsAndOtherKeysTypeCharacters) {
    // Registered under id 3 and loaded by the same id below.
    RegisterAccelerators(3, TestAccelerators);
    const WindowHandle window = Make();
    QWidget* widget = internal::Find(window)->Widget;
    struct Press {
        int Key;
        Qt::KeyboardModifiers Modifiers;
        QString Text;
    };
    // Text holds the character the keyboard gives with Ctrl held. Only the plain B types a
    // character.
    const Press presses[] = {
        {Qt::Key_A, Qt::ControlModifier, QStringLiteral("\x01")},
        {Qt::Key_Q, Qt::ControlModifier, QStringLiteral("\x11")},
        {Qt::Key_B, Qt::NoModifier, QStringLiteral("b")},
    };
    MessageSpyGuard spy(window);
    // The presses are sent before the loop runs. Running the loop with the table is what turns the
    // matching ones into commands.
    for (const Press& press : presses) {
        QKeyEvent event(QEvent::KeyPress, press.Key, press.Modifiers, press.Text);
        QCoreApplication::sendEvent(widget, &event);
    }
    // Posted after the presses, so the loop handles them before it quits.
    PostQuitMessage(0);
    ASSERT_EQ(RunMessageLoop(LoadAccelerators(3)), 0);

    const auto commands = spy.Only(MsgCommand);
    ASSERT_EQ(commands.size(), 2u);
    // Accelerator commands carry the command id with NotifyAccelerator in the high word.
    EXPECT_EQ(commands[0].WParam, MakeParam(40003, NotifyAccelerator));
    EXPECT_EQ(commands[1].WParam, MakeParam(1, NotifyAccelerator));
    const auto keys = spy.Only(MsgKeyDown);
    ASSERT_EQ(keys.size(), 1u) << "translated keys must not also arrive as key presses";
    // Key-down carries the uppercase key code, while MsgChar carries the typed 'b'.
    EXPECT_EQ(keys[0].WParam, uintptr_t{'B'});
    const auto characters = spy.Only(MsgChar);
    ASSERT_EQ(characters.size(), 1u);
    EXPECT_EQ(characters[0].WParam, uintptr_t{'b'});
}

TEST_F(WindowTest, PaintingPaintsOnlyTheInvalidAreaAndKeepsTheRest) {
    const WindowHandle window = Make();
    Probe().PaintColor = Rgb(255, 0, 0);
    // Paints the whole client red first, so anything outside the later invalid area must stay red.
    UpdateWindow(window);
    Probe().PaintColor = Rgb(0, 0, 255);
    Probe().Painted.clear();
    InvalidateRect(window, Rect{10, 10, 20, 20}, true);
    // Taking the capture paints what is pending, so exactly one MsgPaint must have happened by
    // now.
    const BitmapHandle shot = CaptureClientForTesting(window);
    ASSERT_EQ(Probe().Painted.size(), 1u);
    EXPECT_EQ(Probe().Painted[0], (Rect{10, 10, 20, 20}));
    EXPECT_EQ(GetBitmapPixel(shot, 15, 15), Rgb(0, 0, 255));
    EXPECT_EQ(GetBitmapPixel(shot, 5, 5), Rgb(255, 0, 0));
    // Pixel 20,20 is just outside Rect{10,10,20,20}, so it must stay red.
    EXPECT_EQ(GetBitmapPixel(shot, 20, 20), Rgb(255, 0, 0)) << "right and bottom are exclusive";
    DeleteBitmap(shot);
}

TEST_F(WindowTest, ScrollingMovesPixelsAndRepaintsOnlyTheUncoveredStrip) {
    const WindowHandle window = Make(StyleVisible, 100, 90);
    Probe().PaintColor = Rgb(0, 255, 0);
    UpdateWindow(window);
    Probe().PaintColor = Rgb(255, 0, 0);
    InvalidateRect(window, Rect{0, 30, 100, 40}, true);
    // Green background with a red band 10 rows high at rows 30..39.
    UpdateWindow(window);  // a red band at 30..39 on green
    const Rect client = GetClientRect(window);

    struct Case {
        const char* Name;
        int32_t Dy;
        Rect Uncovered;
        int32_t RedBandTop;
    };
    // Moving up by 10 puts the band at 20..29 and uncovers the bottom 10 rows. Moving down by 25
    // puts it at 55..64 and uncovers rows 0..24.
    const Case cases[] = {
        {"up by 10", -10, Rect{0, client.Bottom - 10, client.Right, client.Bottom}, 20},
        {"down by 25", 25, Rect{0, 0, client.Right, 25}, 55},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The uncovered strip is painted black, so it can be told apart from moved pixels.
        Probe().PaintColor = Rgb(0, 0, 0);
        Probe().Painted.clear();
        ScrollWindow(window, 0, c.Dy);
        const BitmapHandle shot = CaptureClientForTesting(window);
        ASSERT_EQ(Probe().Painted.size(), 1u);
        EXPECT_EQ(Probe().Painted[0], c.Uncovered);
        EXPECT_EQ(GetBitmapPixel(shot, 50, c.RedBandTop), Rgb(255, 0, 0));
        EXPECT_EQ(GetBitmapPixel(shot, 50, c.RedBandTop + 9), Rgb(255, 0, 0));
        // The row just below the moved band is green again, which shows the band moved whole.
        EXPECT_EQ(GetBitmapPixel(shot, 50, c.RedBandTop + 10), Rgb(0, 255, 0));
        EXPECT_EQ(GetBitmapPixel(shot, 50, c.Uncovered.Top), Rgb(0, 0, 0));
        DeleteBitmap(shot);
        // Put the band back where the next case expects it.
        Probe().PaintColor = Rgb(0, 255, 0);
        InvalidateRect(window, std::nullopt, true);
        UpdateWindow(window);
        Probe().PaintColor = Rgb(255, 0, 0);
        InvalidateRect(window, Rect{0, 30, 100, 40}, true);
        UpdateWindow(window);
    }
}

TEST_F(WindowTest, EraseIsAskedForInsideBeginPaint) {
    // A class with a background colour, so that erasing has something to do.
    RegisterWindowClass(WindowClass{u"ErasedClass", 0, ProbeProc, Rgb(1, 2, 3)});
    const WindowHandle window = CreateWindow(u"ErasedClass", u"", StyleVisible, DefaultPosition,
                                             DefaultPosition, 60, 60, WindowHandle::None, 0);
    Windows.push_back(window);
    UpdateWindow(window);
    MessageSpyGuard spy(window);
    // Invalidating without erase must not send MsgEraseBackground at all.
    InvalidateRect(window, std::nullopt, false);
    UpdateWindow(window);
    EXPECT_TRUE(spy.Only(MsgEraseBackground).empty());
    InvalidateRect(window, std::nullopt, true);
    UpdateWindow(window);
    // The first MsgPaint comes from the update without erase. In the second, MsgEraseBackground
    // arrives after MsgPaint, which shows the erase is asked for from inside BeginPaint.
    EXPECT_EQ(MessagesOf(spy.Received, {MsgPaint, MsgEraseBackground}),
              (std::vector<uint32_t>{MsgPaint, MsgPaint, MsgEraseBackground}));
}

struct ScrollCase {
    const char* Name;
    int32_t Maximum;
    uint32_t Page;
    int32_t Position;
    int32_t ExpectedPosition;
    bool ExpectedVisible;
};

// The bar is shown only when the range holds more than a page. Position is clamped to minimum ..
// maximum - page + 1, or to the maximum when there is no page. Example: 0..299 with a page of 100
// clamps 500 to 200.
TEST_F(WindowTest, ScrollBarKeepsItsRules) {
    const WindowHandle window = Make(StyleVisible | StyleVScroll, 200, 100);
    const ScrollCase cases[] = {
        {"no rows: empty range", -1, 100, 0, 0, false},
        {"everything fits", 89, 100, 0, 0, false},
        {"exactly one page", 99, 100, 0, 0, false},
        {"one pixel more than a page", 100, 100, 1, 1, true},
        {"position past the end stops at max - page + 1", 299, 100, 500, 200, true},
        {"negative position stops at the minimum", 299, 100, -5, 0, true},
        {"no page", 50, 0, 60, 50, true},
    };
    // Measured while no bar is shown, since a new window's bar starts hidden.
    const int32_t fullWidth = GetClientRect(window).Right;
    for (const ScrollCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const ScrollInfo info{ScrollMaskRange | ScrollMaskPage | ScrollMaskPosition,
                              0,
                              c.Maximum,
                              c.Page,
                              c.Position,
                              0};
        EXPECT_EQ(SetScrollInfo(window, ScrollBarVertical, info, true), c.ExpectedPosition);
        ScrollInfo read{ScrollMaskAll};
        ASSERT_TRUE(GetScrollInfo(window, ScrollBarVertical, read));
        EXPECT_EQ(read.Position, c.ExpectedPosition);
        EXPECT_EQ(read.Maximum, c.Maximum);
        EXPECT_EQ(IsScrollBarVisible(window, ScrollBarVertical), c.ExpectedVisible);
        // The shown bar takes its width from the client area.
        EXPECT_EQ(GetClientRect(window).Right < fullWidth, c.ExpectedVisible);
        // The height alone must agree with the rectangle whatever the bar does.
        EXPECT_EQ(GetClientHeight(window), GetClientRect(window).Height());
    }
    // A position alone keeps the range and is clamped to it.
    SetScrollInfo(window, ScrollBarVertical,
                  ScrollInfo{ScrollMaskRange | ScrollMaskPage, 0, 299, 100, 0, 0}, true);
    // Only a position, without redraw: the earlier range 0..299 with a page of 100 clamps 1000 to
    // 200.
    EXPECT_EQ(SetScrollInfo(window, ScrollBarVertical,
                            ScrollInfo{ScrollMaskPosition, 0, 0, 0, 1000, 0}, false),
              200);
    ScrollInfo read{ScrollMaskRange};
    GetScrollInfo(window, ScrollBarVertical, read);
    EXPECT_EQ(read.Maximum, 299);
}

TEST_F(WindowTest, ScrollBarAsksTheProgramInsteadOfMovingItself) {
    const WindowHandle window = Make(StyleVisible | StyleVScroll, 200, 100);
    SetScrollInfo(window, ScrollBarVertical, ScrollInfo{ScrollMaskAll, 0, 299, 100, 40, 0}, true);
    MessageSpyGuard spy(window);
    // A line step on the bar only sends a request. The position and the thumb stay at 40 until the
    // program sets them.
    internal::ScrollBarOf(*internal::Find(window))
        ->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    PumpMessages();
    const auto scrolls = spy.Only(MsgVScroll);
    ASSERT_EQ(scrolls.size(), 1u);
    EXPECT_EQ(LowWord(scrolls[0].WParam), ScrollLineDown);
    ScrollInfo read{ScrollMaskPosition};
    GetScrollInfo(window, ScrollBarVertical, read);
    EXPECT_EQ(read.Position, 40);
    EXPECT_EQ(internal::ScrollBarOf(*internal::Find(window))->value(), 40);

    // A long list: the thumb's place does not fit the message's 16 bits, TrackPosition has it.
    SetScrollInfo(window, ScrollBarVertical, ScrollInfo{ScrollMaskAll, 0, 99999, 100, 0, 0}, true);
    spy.Received.clear();
    QScrollBar* bar = internal::ScrollBarOf(*internal::Find(window));
    // A drag let go at 70000. That does not fit in 16 bits, so the message's high word holds only
    // its low 16 bits.
    bar->setSliderDown(true);
    bar->setSliderPosition(70000);
    bar->setSliderDown(false);
    PumpMessages();
    const auto released = spy.Only(MsgVScroll);
    ASSERT_GE(released.size(), 2u);
    EXPECT_EQ(LowWord(released[0].WParam), ScrollThumbTrack);
    EXPECT_EQ(HighWord(released[0].WParam), 70000u & 0xFFFF);
    ScrollInfo track{ScrollMaskTrackPosition | ScrollMaskPosition};
    GetScrollInfo(window, ScrollBarVertical, track);
    EXPECT_EQ(track.TrackPosition, 70000);
    EXPECT_EQ(track.Position, 0) << "the program has not moved it yet";
    // The program moves to the thumb's place itself. TrackPosition still reads 70000 afterwards.
    SetScrollInfo(window, ScrollBarVertical,
                  ScrollInfo{ScrollMaskPosition, 0, 0, 0, track.TrackPosition, 0}, true);
    GetScrollInfo(window, ScrollBarVertical, track);
    EXPECT_EQ(track.TrackPosition, 70000);
    EXPECT_EQ(track.Position, 70000);
}

// Answers scroll requests as a list does: lines of 30, pages, the thumb's place; kept within
// the range, then the position set.
intptr_t FollowingProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    // Only vertical scroll requests are answered. Page requests and the rest fall into the default
    // case below and leave the position alone.
    if (message != MsgVScroll) return DefaultWindowProc(window, message, wParam, lParam);
    ScrollInfo info{ScrollMaskAll};
    GetScrollInfo(window, ScrollBarVertical, info);
    int32_t target = info.Position;
    switch (LowWord(wParam)) {
        case ScrollLineUp:
            target -= 30;
            break;
        case ScrollLineDown:
            target += 30;
            break;
        case ScrollThumbPosition:
        case ScrollThumbTrack:
            target = info.TrackPosition;
            break;
        default:
            return 0;
    }
    // For 0..599 with a page of 100, the position stays within 0..500.
    target = std::clamp(target, 0, info.Maximum - static_cast<int32_t>(info.Page) + 1);
    SetScrollInfo(window, ScrollBarVertical, ScrollInfo{ScrollMaskPosition, 0, 0, 0, target, 0},
                  true);
    return 0;
}

// Every way a desktop user scrolls moves the window, and the thumb shows where it went.
TEST_F(WindowTest, WheelTouchpadAndBarMenuScrollTheWindowAndTheThumbFollows) {
    RegisterWindowClass(WindowClass{u"FollowingClass", 0, FollowingProc, std::nullopt});
    const WindowHandle window =
        CreateWindow(u"FollowingClass", u"Following", StyleVisible | StyleVScroll, DefaultPosition,
                     DefaultPosition, 200, 100, WindowHandle::None, 0);
    Windows.push_back(window);
    QWidget* widget = internal::Find(window)->Widget;
    QScrollBar* bar = internal::ScrollBarOf(*internal::Find(window));
    // Sends a wheel event with a pixel delta (touchpad) and an angle delta, where 120 angle units
    // make one notch.
    const auto wheel = [](QWidget* target, QPoint pixels, QPoint angle) {
        QWheelEvent event(QPointF(5, 5), QPointF(5, 5), pixels, angle, Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(target, &event);
    };
    // One notch moves the system's lines per notch, times the 30 per line used by FollowingProc.
    const int32_t notch = QApplication::wheelScrollLines() * 30;
    struct Case {
        const char* Name;
        std::function<void()> Action;
        int32_t Expected;
    };
    const Case cases[] = {
        {"wheel down over the window",
         [&] {
             wheel(widget, {}, {0, -120});
         },
         40 + notch},
        {"wheel up stops at the top",
         [&] {
             wheel(widget, {}, {0, 120});
         },
         0},
        {"wheel over the bar scrolls as over the window",
         [&] {
             wheel(bar, {}, {0, -120});
         },
         40 + notch},
        {"two half notches make one",
         [&] {
             // Two half notches add up to one through WheelRemainder.
             wheel(widget, {}, {0, -60});
             wheel(widget, {}, {0, -60});
         },
         40 + notch},
        {"touchpad pixels one for one",
         [&] {
             // A pixel delta is used as it is and wins over the angle: 40 - (-7) = 47.
             wheel(widget, {0, -7}, {0, -60});
         },
         47},
        {"touchpad past the end stops there",
         [&] {
             // 9000 pixels past the end is clamped to 500.
             wheel(widget, {0, -9000}, {});
         },
         500},
        {"Scroll here", [&] { bar->setValue(300); }, 300},
        {"Top", [&] { bar->triggerAction(QAbstractSlider::SliderToMinimum); }, 0},
        {"Bottom", [&] { bar->triggerAction(QAbstractSlider::SliderToMaximum); }, 500},
    };
    for (const Case& c : cases) {
        // Every case starts from range 0..599, page 100 and position 40.
        SetScrollInfo(window, ScrollBarVertical, ScrollInfo{ScrollMaskAll, 0, 599, 100, 40, 0},
                      true);
        // Clears any half notch left by an earlier case, so it cannot add to this one.
        internal::PartOf<internal::PlainRecord>(internal::Find(window))->Scroll.WheelRemainder = 0;
        c.Action();
        PumpMessages();
        ScrollInfo read{ScrollMaskPosition};
        GetScrollInfo(window, ScrollBarVertical, read);
        EXPECT_EQ(read.Position, c.Expected) << c.Name;
        // The thumb must show whatever position the program set.
        EXPECT_EQ(bar->value(), read.Position) << c.Name << ": the thumb shows the position";
    }
}

TEST_F(WindowTest, FindWindowMatchesClassWithoutCaseAndTheExactTitle) {
    const WindowHandle window = Make();
    // The class name matches regardless of case, but the title must match exactly, and a destroyed
    // window is no longer found.
    EXPECT_EQ(FindWindow(u"probeclass", u"Probe"), window);
    EXPECT_EQ(FindWindow(u"ProbeClass", u"Other"), WindowHandle::None);
    DestroyWindow(window);
    EXPECT_EQ(FindWindow(u"ProbeClass", u"Probe"), WindowHandle::None);
}

TEST_F(WindowTest, ProcedureReplacementChainsToThePreviousOne) {
    // Static, because a lambda with no captures is needed to convert to a WindowProc pointer.
    static WindowProc previous = nullptr;
    const WindowHandle window = Make();
    previous = SetWindowProc(window,
                             [](WindowHandle w, uint32_t m, uintptr_t wp, intptr_t lp) -> intptr_t {
                                 if (m == MsgProbe)
                                     return CallWindowProc(previous, w, m, wp + 1, lp);
                                 return CallWindowProc(previous, w, m, wp, lp);
                             });
    EXPECT_EQ(previous, &ProbeProc);
    // The new procedure adds 1 and passes on to the probe, so 20 becomes 21, which doubles to 42.
    EXPECT_EQ(SendMessage(window, MsgProbe, 20, 0), 42);
}

}  // namespace
}  // namespace fen::platform
