#pragma once

#include <cstdint>
#include <string_view>

#include "platform/window/handles.h"

namespace fen::platform {

// Buttons and icon, bits of one flags word.
enum MessageBoxFlag : uint32_t {
    MessageBoxOk = 0x00,
    MessageBoxOkCancel = 0x01,
    MessageBoxYesNoCancel = 0x03,
    MessageBoxYesNo = 0x04,
    MessageBoxIconError = 0x10,
    MessageBoxIconQuestion = 0x20,
    MessageBoxIconExclamation = 0x30,
    MessageBoxIconInformation = 0x40,
};

// The button the user chose.
enum MessageBoxResult : int32_t {
    MessageBoxFailed = 0,
    AnswerOk = 1,
    AnswerCancel = 2,
    AnswerYes = 6,
    AnswerNo = 7,
};

// The caption of the program's own message boxes.
inline constexpr std::u16string_view MessageCaption = u"Fennimore";

// Shows the text modally over owner (none = over nothing) in a nested loop that keeps
// delivering posted messages and timers. Closing the box answers Cancel where there is one,
// No for Yes/No, OK otherwise.
int32_t MessageBox(WindowHandle owner, std::u16string_view text, std::u16string_view caption,
                   uint32_t flags);

}  // namespace fen::platform
