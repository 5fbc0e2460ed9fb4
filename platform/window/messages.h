#pragma once

#include <cstdint>

namespace fen::platform {

// Window message numbers, one list for the whole program. The numbers are fixed, so a message
// spy's log reads the same in every build and test.
// The program's own messages (1124..1130, 1174) belong to the shell and live there.
enum Message : uint32_t {
    // Window life.
    MsgCreate = 1,   // lParam = the creation parameter given to CreateWindow; -1 refuses
    MsgDestroy = 2,  // children have not been destroyed yet
    MsgMove = 3,
    MsgSize = 5,      // lParam = client width | height << 16
    MsgActivate = 6,  // wParam low word: 0 inactive, 1 active
    MsgSetFocus = 7,
    MsgKillFocus = 8,
    MsgEnable = 10,
    MsgSetText = 12,  // lParam = const char16_t*, zero-terminated
    MsgGetText = 13,  // wParam = buffer units, lParam = char16_t*; returns units copied
    MsgGetTextLength = 14,
    MsgPaint = 15,
    MsgClose = 16,            // the default procedure destroys the window
    MsgQuit = 18,             // never dispatched: it ends the message loop with wParam as exit code
    MsgEraseBackground = 20,  // wParam = DeviceContext; non-zero result = erased
    MsgShowWindow = 24,
    MsgSettingChange = 26,
    MsgNotify = 78,
    MsgContextMenu = 123,  // wParam = the window; lParam = x | y << 16 on the screen, or
                           // ContextMenuFromKeyboard for the Menu key and Shift+F10

    // Keyboard.
    MsgKeyDown = 256,  // wParam = key code (Key... below)
    MsgKeyUp = 257,
    MsgChar = 258,  // wParam low word = one UTF-16 unit typed

    // Dialogs, commands, timers, scrolling.
    MsgInitDialog = 272,  // lParam = the parameter given to DialogBox
    MsgCommand = 273,     // wParam = id | notification << 16, lParam = control window or 0
    MsgSysCommand = 274,
    MsgTimer = 275,  // wParam = timer id
    MsgHScroll = 276,
    MsgVScroll = 277,  // wParam = request | thumb position << 16 (ScrollLineUp..)

    // Mouse; lParam = x | y << 16 in client pixels.
    MsgMouseMove = 512,
    MsgLButtonDown = 513,  // also sent for a right-button press, see gesture.h
    MsgLButtonUp = 514,
    MsgLButtonDoubleClick = 515,
    MsgRButtonDown = 516,
    MsgRButtonUp = 517,

    // First number free for a program's own messages.
    MsgUser = 1024,

    // Edit fields.
    MsgEditSetSelection = 177,  // wParam = start, lParam = end (clamped to the text)
    MsgEditLimitText = 197,     // wParam = most units; 0 = no limit of ours
    // Text that arrives whole rather than typed: lParam = const char16_t*, zero-terminated, or
    // 0 for the clipboard. It replaces the selection within the limit and is not a MsgChar, so
    // a replaced procedure that changes typed characters leaves it as it is.
    MsgPaste = 770,

    // Check boxes.
    MsgButtonGetCheck = 240,  // returns CheckUnchecked / CheckChecked
    MsgButtonSetCheck = 241,  // wParam = CheckUnchecked / CheckChecked

    // Drop-down lists.
    MsgComboAddString = 323,     // lParam = const char16_t*; returns the new index
    MsgComboDeleteString = 324,  // wParam = index; returns the count left or -1
    MsgComboGetCount = 326,
    MsgComboGetCurSel = 327,    // returns -1 with no selection
    MsgComboGetItemText = 328,  // wParam = index, lParam = char16_t* (large enough)
    MsgComboGetItemTextLength = 329,
    MsgComboResetContent = 331,
    MsgComboSetCurSel = 334,  // wParam = index, -1 clears; returns -1 for a bad index

    // The menu bar answers this with its MenuHandle.
    MsgMenuBarGetMenu = 1426,
};

// Notification codes carried in the high word of MsgCommand's wParam.
enum Notification : uint32_t {
    NotifyClicked = 0,      // a button or check box was clicked (also menus, accelerators: 0/1)
    NotifyAccelerator = 1,  // the command came from an accelerator key
    NotifySelectionChanged = 1,  // a drop-down list's selection was changed by the user
};

// The check state values of MsgButtonGetCheck.
enum CheckState : int32_t {
    CheckUnchecked = 0,
    CheckChecked = 1,
};

// Requests carried in the low word of MsgVScroll's wParam. The high word holds only 16 bits
// of the thumb position; beyond 65535 the whole value is GetScrollInfo's TrackPosition, valid
// while the thumb is dragged and after its release until the program sets a position.
enum ScrollRequest : uint32_t {
    ScrollLineUp = 0,
    ScrollLineDown = 1,
    ScrollPageUp = 2,
    ScrollPageDown = 3,
    ScrollThumbPosition = 4,  // thumb released; position in the high word
    ScrollThumbTrack = 5,     // thumb being dragged; position in the high word
    ScrollTop = 6,
    ScrollBottom = 7,
    ScrollEndScroll = 8,
};

// Key codes of MsgKeyDown. Letters and digits are their upper-case ASCII codes.
enum KeyCode : uint32_t {
    KeyBack = 8,
    KeyTab = 9,
    KeyReturn = 13,
    KeyShift = 16,
    KeyControl = 17,
    KeyMenu = 18,  // Alt
    KeyEscape = 27,
    KeySpace = 32,
    KeyPageUp = 33,
    KeyPageDown = 34,
    KeyEnd = 35,
    KeyHome = 36,
    KeyLeft = 37,
    KeyUp = 38,
    KeyRight = 39,
    KeyDown = 40,
    KeyDelete = 46,
    KeyF1 = 112,
};

// MsgContextMenu's lParam when the keyboard asked for the menu (x and y both 0xFFFF).
constexpr intptr_t ContextMenuFromKeyboard = -1;

// Flags of MsgLButtonDown's wParam.
enum MouseKeyFlag : uint32_t {
    MouseLeftButton = 1,
    MouseRightButton = 2,
};

}  // namespace fen::platform
