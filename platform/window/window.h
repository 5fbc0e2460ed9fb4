#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/window/handles.h"
#include "platform/window/messages.h"

namespace fen::platform {

// Starts the platform for a program's main(): the desktop connection, default font and
// palette. Every other call starts it with empty arguments when main() did not (tests).
void InitialisePlatform(int& argc, char** argv);

// A window procedure: every message to a window goes through one. The result's meaning depends
// on the message; unhandled messages go to DefaultWindowProc.
using WindowProc = intptr_t (*)(WindowHandle window, uint32_t message, uintptr_t wParam,
                                intptr_t lParam);

// Window styles, bits of one word.
enum WindowStyle : uint32_t {
    StylePopup = 0x80000000,
    StyleChild = 0x40000000,
    StyleVisible = 0x10000000,
    StyleDisabled = 0x08000000,
    StyleCaption = 0x00C00000,
    StyleBorder = 0x00800000,
    StyleVScroll = 0x00200000,
    StyleTabStop = 0x00010000,
};

// Class style bits that matter here: repaint everything when the width/height changes.
enum ClassStyle : uint32_t {
    ClassHorizontalRedraw = 0x0002,
    ClassVerticalRedraw = 0x0001,
    ClassGlobal = 0x4000,
};

// Passed as x, y, width or height: the layer picks a default position or size.
constexpr int32_t DefaultPosition = INT32_MIN;

enum ShowMode : int32_t {
    ShowHide = 0,
    ShowNormal = 1,
    ShowDefault = 10,
    ShowShow = 5,
};

struct WindowClass {
    std::u16string Name;
    uint32_t Style = 0;
    WindowProc Proc = nullptr;
    // Fill used by DefaultWindowProc on MsgEraseBackground; none = leave the pixels alone.
    std::optional<Color> Background;
};

// Registering a name twice replaces the earlier class. False for an empty name or no procedure.
bool RegisterWindowClass(const WindowClass& windowClass);

// Creates a window of a registered class. A window without a parent (or with StylePopup) is
// top-level: it gets its own desktop window titled `title`. MsgCreate reaches the procedure
// during this call with lParam = createParam; a result of -1 destroys the window again and
// None is returned. Children are placed in their parent's client pixels.
WindowHandle CreateWindow(std::u16string_view className, std::u16string_view title, uint32_t style,
                          int32_t x, int32_t y, int32_t width, int32_t height, WindowHandle parent,
                          intptr_t createParam);

// Finds a top-level window of this process by class name and title; None when there is none.
// A copy of the program in another process is found through running_copy.h.
WindowHandle FindWindow(std::u16string_view className, std::u16string_view title);

// Sends MsgDestroy to the window and then to its children; the handles are dead afterwards.
bool DestroyWindow(WindowHandle window);
bool IsWindow(WindowHandle window);

WindowHandle GetParent(WindowHandle window);
// The id of a dialog control; 0 for other windows.
int32_t GetControlId(WindowHandle window);

bool ShowWindow(WindowHandle window, int32_t showMode);
bool IsWindowVisible(WindowHandle window);
// Paints the window's pending invalid area now, before returning.
void UpdateWindow(WindowHandle window);

// Returns whether the window was disabled when called.
bool EnableWindow(WindowHandle window, bool enable);
bool IsWindowEnabled(WindowHandle window);
// Returns the window that had the focus.
WindowHandle SetFocus(WindowHandle window);
WindowHandle GetFocus();
// Brings a top-level window and every pop-up it owns (message boxes, dialogs, and theirs) to the
// front, the pop-ups above it; the modal one among them gets the keyboard.
bool SetForegroundWindow(WindowHandle window);
// Whether a dialog, message box, pop-up menu or gesture runs its own loop just now.
bool InModalLoop();

bool SetWindowText(WindowHandle window, std::u16string_view text);
// At most maxUnits - 1 units: a buffer of maxUnits units also holds the terminating zero.
std::u16string GetWindowText(WindowHandle window, int32_t maxUnits = 0x7FFFFFFF);

// Client area: left and top are 0; excludes a visible scroll bar.
Rect GetClientRect(WindowHandle window);
// The client area's height alone: the vertical bar takes none of it, so this works out no
// width, which asks the bar for its size (a list that grows a row at a time asks often).
int32_t GetClientHeight(WindowHandle window);
// The window's outer rectangle in screen pixels.
Rect GetWindowRect(WindowHandle window);
Point ClientToScreen(WindowHandle window, Point point);
Point ScreenToClient(WindowHandle window, Point point);
// x, y are the parent's client pixels for a child and screen pixels for a top-level window.
bool MoveWindow(WindowHandle window, int32_t x, int32_t y, int32_t width, int32_t height,
                bool repaint);

// Replaces the window's procedure and returns the previous one, which the new procedure calls
// with CallWindowProc for everything it does not take over.
WindowProc SetWindowProc(WindowHandle window, WindowProc proc);
WindowProc GetWindowProc(WindowHandle window);
intptr_t CallWindowProc(WindowProc proc, WindowHandle window, uint32_t message, uintptr_t wParam,
                        intptr_t lParam);

// Close destroys the window, erase fills the class background, paint validates.
intptr_t DefaultWindowProc(WindowHandle window, uint32_t message, uintptr_t wParam,
                           intptr_t lParam);

// Runs the window's procedure now and returns its result. 0 for a dead handle.
intptr_t SendMessage(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);
// Queues the message; it is delivered by the running loop (the outer one or a modal one), in
// the order of posting. False for a dead handle.
bool PostMessage(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);
// Ends RunMessageLoop with exitCode once the messages queued before it are delivered.
void PostQuitMessage(int32_t exitCode);

// Posts MsgTimer with wParam = timerId every `milliseconds`; at most one such message waits in
// the queue at a time. Setting an existing id restarts it. Timers end with their window.
bool SetTimer(WindowHandle window, uintptr_t timerId, uint32_t milliseconds);
bool KillTimer(WindowHandle window, uintptr_t timerId);

// Marks the area for repainting; MsgPaint follows from the loop. `area` none = whole client.
// erase: BeginPaint sends MsgEraseBackground first.
bool InvalidateRect(WindowHandle window, std::optional<Rect> area, bool erase);
// Moves the client pixels by dy (positive = down) and invalidates (with erase) the strip that
// was uncovered; pending invalid areas move with the pixels.
bool ScrollWindow(WindowHandle window, int32_t dx, int32_t dy);

// Accelerator modifier bits.
enum AcceleratorFlag : uint32_t {
    AcceleratorVirtualKey = 0x01,
    AcceleratorShift = 0x04,
    AcceleratorControl = 0x08,
    AcceleratorAlt = 0x10,
};

struct AcceleratorEntry {
    uint32_t Flags = 0;  // AcceleratorFlag bits
    uint32_t Key = 0;    // KeyCode, or 'A'..'Z'
    uint16_t Command = 0;
};

// Finds a table registered in resources.h; None when there is none.
AcceleratorTable LoadAccelerators(int32_t resourceId);

// The program's message loop: delivers queued messages until the quit message and returns its
// exit code. A key press that matches the table becomes MsgCommand (id, notification 1) sent to
// the key's own target window instead of MsgKeyDown; other key presses are followed by MsgChar
// for the text they type. Modal dialogs, message boxes and pop-up menus run nested loops that
// still deliver posted messages and timers to every window, but do not use the table.
int32_t RunMessageLoop(AcceleratorTable accelerators);

}  // namespace fen::platform
