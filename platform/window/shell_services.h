#pragma once

#include <cstdint>

#include "platform/window/gesture.h"
#include "platform/window/handles.h"

namespace fen::platform {

// The shell's services as the program uses them: the menu bar, activation and setting changes,
// full-screen dialogs and tap-and-hold. Where the desktop needs nothing, a service does nothing
// and says so.

enum MenuBarFlag : uint32_t {
    MenuBarFromResource = 0,
    MenuBarEmpty = 1,  // the editors' bar: nothing to show on the desktop
};

struct MenuBarRequest {
    WindowHandle Owner = WindowHandle::None;
    uint32_t Flags = MenuBarFromResource;
    int32_t MenuBarId = 0;                  // registered MenuBarTemplate (resources.h)
    WindowHandle Bar = WindowHandle::None;  // filled in: the bar's window
};

// Puts a bar of drop-down buttons (one per MenuBarButton, each over its popup of the bar's
// menu) along the bottom of the owner's desktop window, lying over the owner's lower edge:
// start-up shortens the owner by the bar's height (GetWindowRect of both). Later resizes of the desktop window keep the owner just above
// the bar (MsgSize follows). MsgMenuBarGetMenu to
// the bar answers its menu; menu commands reach the owner as MsgCommand (id, 0). False when
// the template is missing. An empty bar succeeds with Bar = None.
bool CreateMenuBar(MenuBarRequest& request);
// The bar's menu (what MsgMenuBarGetMenu answers); None for a window that is no bar.
MenuHandle GetMenuBarMenu(WindowHandle bar);

// The shell's record of a window's activation state; only the shell writes it.
struct ShellActivateInfo {
    uint32_t Size = 12;
    uint32_t First = 0;
    uint32_t Second = 0;
};

// Standard handling of MsgActivate and MsgSettingChange. On the desktop the window manager
// keeps the window's size; a size change reaches the window as MsgSize anyway.
void HandleActivateMessage(WindowHandle window, uintptr_t wParam, intptr_t lParam,
                           ShellActivateInfo& info, uint32_t flags);
void HandleSettingChangeMessage(WindowHandle window, uintptr_t wParam, intptr_t lParam,
                                ShellActivateInfo& info);

enum FullScreenDialogFlag : uint32_t {
    FullScreenCaptionOk = 0x01,
    FullScreenSize = 0x04,
    FullScreenInputPanelDown = 0x08,
};
constexpr uint32_t FullScreenMaskFlags = 0x01;

// Full-screen set-up of a dialog: with FullScreenSize the dialog takes its owner's desktop
// window size. The caption OK is always the close button and Enter in this layer.
void InitFullScreenDialog(WindowHandle dialog, uint32_t mask, uint32_t flags);

// The shell's per-message service for dialogs; nothing to do on the desktop. Returns 0.
intptr_t DialogMessageService(WindowHandle dialog, uint32_t message, uintptr_t wParam,
                              intptr_t lParam);

// Tap-and-hold recognition (gesture.h), under the name the shell's role has.
inline int32_t RecognizeTapAndHold(WindowHandle window, int32_t x, int32_t y, uint32_t flags) {
    return RecognizeGesture(window, x, y, flags);
}

}  // namespace fen::platform
