#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/window/handles.h"
#include "platform/window/menu.h"

// Where the window layer answers by itself instead of asking the user: message boxes, modal
// dialogs, pop-up menus and tap and hold; and a spy on every delivered message. Each is empty,
// and the user is asked, until testing/ (test_seams.h) fills it. Only the library's build for
// the tests has them (FEN_TEST_SEAMS, cmake/FenFolder.cmake); the shipped programs do not.
namespace fen::platform {

struct MessageBoxRecord {
    WindowHandle Owner = WindowHandle::None;
    std::u16string Text;
    std::u16string Caption;
    uint32_t Flags = 0;
};
// While set, MessageBox shows nothing: it records the call and returns the answerer's value.
using MessageBoxAnswerer = std::function<int32_t(const MessageBoxRecord&)>;

// Called once per modal dialog, inside its nested loop, after MsgInitDialog. If the dialog is
// still open when the driver returns, it is ended with -2 so that nothing hangs.
using DialogDriver = std::function<void(WindowHandle dialog)>;

struct PopupMenuRecord {
    WindowHandle Owner = WindowHandle::None;
    Point ScreenPoint;
    std::vector<MenuItemView> Items;
};
// While set, TrackPopupMenu shows nothing and takes the chooser's command (0 = dismissed).
using PopupMenuChooser = std::function<uint16_t(const PopupMenuRecord&)>;

struct SpiedMessage {
    WindowHandle Window = WindowHandle::None;
    uint32_t Message = 0;
    uintptr_t WParam = 0;
    intptr_t LParam = 0;
    bool operator==(const SpiedMessage&) const = default;
};
// Called before the procedure for every message a window receives, sent or posted.
using MessageSpy = std::function<void(const SpiedMessage&)>;

namespace internal {

MessageBoxAnswerer& MessageBoxOverride();
// What a box closed without a choice answers: OK, No for Yes/No, Cancel where there is one.
int32_t MessageBoxCloseAnswer(uint32_t flags);
DialogDriver& DialogOverride();
PopupMenuChooser& PopupMenuOverride();
// A fixed result for RecognizeGesture; none = recognise for real.
std::optional<int32_t>& GestureOverride();
MessageSpy& MessageSpyOverride();
// The contacts file dialog, once open, is answered with the returned path or cancelled on
// nothing.
std::function<std::optional<std::string>()>& ContactsDialogOverride();

}  // namespace internal
}  // namespace fen::platform
