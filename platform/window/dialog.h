#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/window/handles.h"
#include "platform/window/messages.h"

namespace fen::platform {

// Dialog templates are data: resources/ holds them as constant tables and registers them by id
// (resources.h). Positions and sizes are dialog units of the template's font.
enum class ControlKind : int32_t {
    Edit,          // one-line edit field
    DropDownList,  // drop-down list without edit field; Height is the opened list's height
    CheckBox,      // automatic check box: a click toggles it, then notifies
    Label,         // static text; StyleLabelRight/Center choose the alignment
    Icon,          // static picture of the icon (or bitmap) named by IconId
    Button,        // push button; a click sends its id with NotifyClicked
};

enum ControlStyle : uint32_t {
    StyleLabelLeft = 0x0000,
    StyleLabelCenter = 0x0001,
    StyleLabelRight = 0x0002,
    StyleEditAutoHScroll = 0x0080,
    StyleGroup = 0x00020000,
};

struct DialogControl {
    int32_t Id = -1;  // -1 for controls the code never addresses
    ControlKind Kind = ControlKind::Label;
    std::u16string_view Text;
    int32_t X = 0;
    int32_t Y = 0;
    int32_t Width = 0;
    int32_t Height = 0;
    uint32_t Style = 0;  // WindowStyle and ControlStyle bits
    int32_t IconId = 0;  // ControlKind::Icon only
};

// The extended style bit that asks for an OK button in the caption bar.
constexpr uint32_t DialogExStyleCaptionOk = 0x80000000;

struct DialogTemplate {
    int32_t X = 0;
    int32_t Y = 0;
    int32_t Width = 0;
    int32_t Height = 0;
    std::u16string_view Caption;
    std::u16string_view FontFace;
    int32_t FontPoints = 8;
    uint32_t Style = 0;
    uint32_t ExStyle = 0;
    // In tab order. The tables must outlive every dialog made from them (static data).
    std::span<const DialogControl> Controls;
};

// The dialog procedure answers non-zero for a message it handled; zero leaves the message to
// the layer's default handling (paint: nothing beyond the background; everything else: none).
// MsgInitDialog arrives once all controls exist, before the dialog is shown; a non-zero answer
// puts the focus on the first control with a tab stop.
using DialogProc = intptr_t (*)(WindowHandle dialog, uint32_t message, uintptr_t wParam,
                                intptr_t lParam);

// Runs the dialog modally over owner (input to other windows is blocked meanwhile) in a nested
// loop that keeps delivering posted messages and timers to all windows. Returns the EndDialog
// result, or -1 when the template is not registered. The dialog ends only through EndDialog:
// closing the window and the Enter key send MsgCommand with id 1 (the caption OK) to the procedure,
// and Escape does nothing.
intptr_t DialogBox(int32_t templateId, WindowHandle owner, DialogProc proc, intptr_t initParam);
intptr_t DialogBoxFromTemplate(const DialogTemplate& dialogTemplate, WindowHandle owner,
                               DialogProc proc, intptr_t initParam);
// Ends the dialog once the current message has been handled.
bool EndDialog(WindowHandle dialog, intptr_t result);

WindowHandle GetDialogItem(WindowHandle dialog, int32_t controlId);

// Dialog units: x units are a quarter of the font's average character width, y units an
// eighth of its cell height.
struct DialogBaseUnits {
    int32_t CharWidth = 0;
    int32_t CharHeight = 0;
};
DialogBaseUnits GetDialogBaseUnits(std::u16string_view fontFace, int32_t fontPoints);
// Rounded to the nearest pixel.
Rect DialogUnitsToPixels(const Rect& units, DialogBaseUnits base);

// The control operations the editors use. Each is one of the control messages of messages.h,
// sent to the control's procedure, so a replaced procedure sees them too.
int32_t AddListItem(WindowHandle list, std::u16string_view text);  // index, or -1
int32_t DeleteListItem(WindowHandle list, int32_t index);          // count left, or -1
int32_t GetListCount(WindowHandle list);
int32_t GetListSelection(WindowHandle list);  // -1 when none
// Selects without notifying the dialog (as the program's own changes do). -1 clears.
int32_t SetListSelection(WindowHandle list, int32_t index);
std::u16string GetListItemText(WindowHandle list, int32_t index);
int32_t GetCheckState(WindowHandle checkBox);  // CheckState
void SetCheckState(WindowHandle checkBox, int32_t state);
// Limits the units a user can type or paste; text set by the program is not cut.
void LimitText(WindowHandle edit, int32_t maxUnits);
// Start and end are clamped to the text's length; the caret goes to end.
void SetEditSelection(WindowHandle edit, int32_t start, int32_t end);

}  // namespace fen::platform
