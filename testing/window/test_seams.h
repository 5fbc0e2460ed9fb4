#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/desktop/overrides.h"
#include "platform/window/handles.h"
#include "platform/window/menu.h"
#include "platform/window/overrides.h"

namespace fen::platform {

// Seams for tests only: the program never calls these. Each has a guard below that puts the
// layer back when the test ends. Today's date and the locale are in clock_guards.h.

// Delivers everything queued (posted messages, due timers, pending paints) without waiting.
void PumpMessages();
// Keeps delivering for the given time (timers fire meanwhile).
void PumpMessagesFor(int32_t milliseconds);

// --- Message boxes --------------------------------------------------------------------------
void SetMessageBoxAnswererForTesting(MessageBoxAnswerer answerer);

// Answers from a queue (then the default: OK, or No for Yes/No, or Cancel where there is one)
// and keeps every box shown.
class MessageBoxGuard {
public:
    MessageBoxGuard();
    ~MessageBoxGuard();
    MessageBoxGuard(const MessageBoxGuard&) = delete;
    MessageBoxGuard& operator=(const MessageBoxGuard&) = delete;
    void Answer(int32_t result) { Answers.push_back(result); }
    std::vector<MessageBoxRecord> Shown;
    std::vector<int32_t> Answers;
};

// --- Dialogs --------------------------------------------------------------------------------
// Called once per modal dialog, inside its nested loop, after MsgInitDialog. It may read and
// set the controls (dialog.h), type, choose and click like a user (below) and press OK. If the
// dialog is still open when the driver returns, it is ended with -2 so that no test hangs.
void SetDialogDriverForTesting(DialogDriver driver);

class DialogDriverGuard {
public:
    explicit DialogDriverGuard(DialogDriver driver) {
        SetDialogDriverForTesting(std::move(driver));
    }
    ~DialogDriverGuard() { SetDialogDriverForTesting(nullptr); }
    DialogDriverGuard(const DialogDriverGuard&) = delete;
    DialogDriverGuard& operator=(const DialogDriverGuard&) = delete;
};

// User actions on a control, with the same messages and notifications a real one causes:
// each unit of text goes to the control's procedure as MsgChar (8 = backspace).
void TypeTextForTesting(WindowHandle control, std::u16string_view text);
// Selects the item and notifies the dialog with NotifySelectionChanged.
void ChooseListItemForTesting(WindowHandle list, int32_t index);
// Toggles a check box (or presses a button) and notifies the dialog with NotifyClicked.
void ClickForTesting(WindowHandle control);
// The caption OK: MsgCommand with id 1 to the dialog's procedure.
void PressOkForTesting(WindowHandle dialog);

// --- Pop-up menus ---------------------------------------------------------------------------
void SetPopupMenuChooserForTesting(PopupMenuChooser chooser);

class PopupMenuGuard {
public:
    explicit PopupMenuGuard(uint16_t choice = 0);
    ~PopupMenuGuard();
    PopupMenuGuard(const PopupMenuGuard&) = delete;
    PopupMenuGuard& operator=(const PopupMenuGuard&) = delete;
    uint16_t Choice = 0;
    std::vector<PopupMenuRecord> Shown;
};

// --- Tap and hold ---------------------------------------------------------------------------
// A fixed result for RecognizeGesture; none = recognise for real.
void SetGestureResultForTesting(std::optional<int32_t> result);

class GestureGuard {
public:
    explicit GestureGuard(int32_t result) { SetGestureResultForTesting(result); }
    ~GestureGuard() { SetGestureResultForTesting(std::nullopt); }
    GestureGuard(const GestureGuard&) = delete;
    GestureGuard& operator=(const GestureGuard&) = delete;
};

// --- Message spying -------------------------------------------------------------------------
void SetMessageSpyForTesting(MessageSpy spy);

// Records what the watched window (or every window, when None) receives.
class MessageSpyGuard {
public:
    explicit MessageSpyGuard(WindowHandle watched = WindowHandle::None);
    ~MessageSpyGuard();
    MessageSpyGuard(const MessageSpyGuard&) = delete;
    MessageSpyGuard& operator=(const MessageSpyGuard&) = delete;
    // The messages numbered `message`, in arrival order.
    std::vector<SpiedMessage> Only(uint32_t message) const;
    std::vector<SpiedMessage> Received;

private:
    WindowHandle Watched;
};

// --- Programs started -----------------------------------------------------------------------
// While set, StartProgram records instead of starting and returns the starter's answer.
void SetProgramStarterForTesting(ProgramStarter starter);

// --- The contacts file dialog ---------------------------------------------------------------
// Once the dialog is open, it is answered with the returned path (typed into it and confirmed
// as a user would) or cancelled on nothing. An empty function shows the dialog to the user.
void SetContactsDialogAnswerForTesting(std::function<std::optional<std::string>()> answer);

// --- Pixels ---------------------------------------------------------------------------------
// The window's client pixels as they stand once its pending paint is done, copied into a new
// bitmap (GetBitmapPixel reads it). The caller deletes the bitmap.
BitmapHandle CaptureClientForTesting(WindowHandle window);

}  // namespace fen::platform
