/*
 * Builds modal dialogs from templates on Qt widgets and gives their controls window procedures
 * that answer the program's messages. DialogBoxFromTemplate makes the dialog record and widget,
 * sizes it in dialog units from the template's font, adds one control record and widget per
 * template control, labels fields for assistive technology, sends MsgInitDialog, then shows the
 * dialog and runs a nested event loop until EndDialog marks the record ended and quits it. The
 * dialog's procedure asks the program's DialogProc first. Typing, pasting and dropping into an
 * edit become MsgChar and MsgPaste, so the field's current procedure and its text limit see each
 * one.
 */
#include "platform/window/dialog.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDropEvent>
#include <QFontMetrics>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPixmap>
#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "platform/language/language.h"
#include "platform/window/accessibility_internal.h"
#include "platform/window/drop_down_list.h"
#include "platform/window/graphics.h"
#include "platform/window/overrides.h"
#include "platform/window/palettes.h"
#include "platform/window/pasted_text.h"
#include "platform/window/resources.h"
#include "platform/window/window.h"
#include "platform/window/window_internal.h"

namespace fen::platform {

namespace internal {

namespace {

// White, used both as the record's background and for MsgEraseBackground.
constexpr Color DialogBackground = 0xFFFFFF;
#if FEN_TEST_SEAMS
// What ends a dialog that a test driver left open, so that no test waits for a user.
constexpr intptr_t AbandonedByDriver = -2;

// The test seam's driver, empty until a test sets it; a function-local static so it exists on
// first use.
DialogDriver& Driver() {
    static DialogDriver driver;
    return driver;
}
#endif

// The product is taken in double, so it cannot overflow int32 before dividing, and lround rounds
// halves away from zero: MulDiv(7, 6, 4) is lround(10.5), which is 11.
int32_t MulDiv(int32_t value, int32_t numerator, int32_t denominator) {
    return static_cast<int32_t>(std::lround(static_cast<double>(value) * numerator / denominator));
}

// Rect keeps right and bottom edges, QRect takes width and height.
QRect ToQRect(const Rect& rect) {
    return {rect.Left, rect.Top, rect.Width(), rect.Height()};
}

// Writes at most bufferUnits - 1 UTF-16 units and then a terminating zero, returning the units
// written without it; a null buffer or a size of zero writes nothing and returns 0. Example:
// "Hello" into 4 units writes "Hel" and a zero and returns 3.
intptr_t CopyText(const QString& text, uintptr_t bufferUnits, intptr_t buffer) {
    auto* target = reinterpret_cast<char16_t*>(buffer);
    if (!target || bufferUnits == 0) return 0;
    const std::u16string units = FromQString(text);
    const size_t count = std::min(units.size(), static_cast<size_t>(bufferUnits) - 1);
    std::copy_n(units.data(), count, target);
    target[count] = u'\0';
    return static_cast<intptr_t>(count);
}

// lParam points to zero-terminated UTF-16 text; zero gives an empty string.
QString TextParam(intptr_t lParam) {
    const auto* text = reinterpret_cast<const char16_t*>(lParam);
    return text ? ToQString(std::u16string_view(text)) : QString();
}

// nullptr for an unknown window, a record without a widget, or a widget of another type.
template <typename Widget>
Widget* WidgetOf(WindowHandle window) {
    WindowRecord* record = Find(window);
    return record ? qobject_cast<Widget*>(record->Widget.data()) : nullptr;
}

// Whether a typed unit is text for the field rather than a control key.
bool IsTypedText(const QString& text, Qt::KeyboardModifiers modifiers) {
    // Rejects empty text, any chord with Ctrl, Alt or Meta, and text holding a C0 control or DEL:
    // Return's text, unit 13, falls through to QLineEdit.
    if (text.isEmpty()) return false;
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    return std::all_of(text.begin(), text.end(),
                       [](QChar unit) { return unit.unicode() >= 32 && unit.unicode() != 127; });
}

// Typed characters reach the field as MsgChar through whatever procedure the field has now,
// so a replaced procedure sees (and may change) each one; the field's own procedure inserts.
class EditControl : public QLineEdit {
public:
    EditControl(WindowHandle handle, QWidget* parent) : QLineEdit(parent), Handle(handle) {
        setContextMenuPolicy(Qt::NoContextMenu);  // its paste would bypass the field's limit
    }
    // The field's window handle, to which its keystrokes and pastes are sent.
    WindowHandle Handle;

protected:
    // Pasting the selection with the middle button and dropping text take the same path as
    // Ctrl+V, so the field's limit holds for them too.
    void mouseReleaseEvent(QMouseEvent* event) override {
        // Only a middle click on a writable field, where the clipboard has a selection, is taken
        // over; every other release is QLineEdit's.
        if (event->button() != Qt::MiddleButton || isReadOnly() ||
            !QApplication::clipboard()->supportsSelection()) {
            QLineEdit::mouseReleaseEvent(event);
            return;
        }
        // The selection is cleared and the caret moved to the click first, so the text is inserted
        // at the click and replaces nothing.
        deselect();
        setCursorPosition(cursorPositionAt(event->position().toPoint()));
        PasteWhole(QApplication::clipboard()->text(QClipboard::Selection));
    }
    void dropEvent(QDropEvent* event) override {
        // Text moved inside the field keeps its length: Qt's own handling is right for it.
        const bool moveWithin = event->source() == this && event->dropAction() == Qt::MoveAction;
        if (moveWithin || !event->mimeData()->hasText() || isReadOnly()) {
            QLineEdit::dropEvent(event);
            return;
        }
        deselect();
        setCursorPosition(cursorPositionAt(event->position().toPoint()));
        PasteWhole(event->mimeData()->text());
        // The drop is accepted only after the text went in through MsgPaste.
        event->acceptProposedAction();
        setFocus(Qt::MouseFocusReason);
    }
    void keyPressEvent(QKeyEvent* event) override {
        // Backspace without Ctrl goes through MsgChar as KeyBack, so a replaced procedure sees it
        // too; Ctrl+Backspace is left to QLineEdit.
        if (event->key() == Qt::Key_Backspace && !(event->modifiers() & Qt::ControlModifier)) {
            SendMessage(Handle, MsgChar, KeyBack, 1);
            return;
        }
        // lParam 0 makes EditProc read the clipboard itself.
        if (event->matches(QKeySequence::Paste)) {
            SendMessage(Handle, MsgPaste, 0, 0);
            return;
        }
        if (IsTypedText(event->text(), event->modifiers())) {
            // Each UTF-16 unit is sent on its own, so a character outside the basic plane arrives
            // as two MsgChar, one per surrogate.
            for (QChar unit : event->text())
                SendMessage(Handle, MsgChar, unit.unicode(), 1);
            return;
        }
        // Everything else, such as arrows, Home, Return and Ctrl chords, is QLineEdit's.
        QLineEdit::keyPressEvent(event);
    }
    // Text composed by an input method (dead keys, ibus) is typed text too: it takes the same
    // path, while the composition itself is still shown by the field.
    void inputMethodEvent(QInputMethodEvent* event) override {
        const QString commit = event->commitString();
        if (commit.isEmpty()) {
            QLineEdit::inputMethodEvent(event);
            return;
        }
        // QLineEdit gets only the preedit and its attributes, without the commit, so it shows the
        // composition but inserts nothing itself; the committed units then go through MsgChar.
        QInputMethodEvent composing(event->preeditString(), event->attributes());
        QLineEdit::inputMethodEvent(&composing);
        for (QChar unit : commit) {
            // Control units and DEL in a commit are dropped, as EditProc would drop them.
            if (unit.unicode() >= 32 && unit.unicode() != 127)
                SendMessage(Handle, MsgChar, unit.unicode(), 1);
        }
    }

private:
    void PasteWhole(const QString& text) {
        // SendMessage returns the procedure's result, so the procedure runs before it returns,
        // while units still holds the text that lParam points to.
        const std::u16string units = FromQString(text);
        SendMessage(Handle, MsgPaste, 0, reinterpret_cast<intptr_t>(units.c_str()));
    }
};

class DialogWidget : public QDialog {
public:
    DialogWidget(WindowHandle handle, QWidget* parent) : QDialog(parent), Handle(handle) {
        // The handle is kept as a property on the widget too, as AddControl does for each control.
        setProperty("fenHandle", QVariant::fromValue<qulonglong>(static_cast<uintptr_t>(handle)));
        // Qt does not clear the background before paintEvent; ShowSurface paints every pixel of
        // the region it is given.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    WindowHandle Handle;

protected:
    void paintEvent(QPaintEvent* event) override {
        if (WindowRecord* record = Find(Handle)) ShowSurface(*record, *this, event->region());
    }
    void resizeEvent(QResizeEvent* /*event*/) override {
        // Each resize brings the record's client area in line with the widget.
        if (WindowRecord* record = Find(Handle)) ResyncClient(*record, true);
    }
    // The caption OK: closing the window asks the procedure, which alone ends the dialog.
    void closeEvent(QCloseEvent* event) override {
        // Ignored, so Qt does not close the window; only EndDialog, called by the procedure, ends
        // the dialog.
        event->ignore();
        SendCaptionOk(Handle);
    }
    void keyPressEvent(QKeyEvent* event) override {
        switch (event->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
                // Return and Enter act like the caption OK: MsgCommand with id 1 goes to the
                // procedure.
                SendCaptionOk(Handle);
                return;
            case Qt::Key_Escape:
                return;  // there is no cancel
            default:
                // QWidget's handler, not QDialog's, so QDialog's own Escape and default-button
                // handling never runs.
                QWidget::keyPressEvent(event);
        }
    }
};

// Answers edit messages on the field's QLineEdit; any other message, and any window whose record
// or widget is missing or not a line edit, goes to DefaultWindowProc.
intptr_t EditProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    WindowRecord* record = Find(window);
    auto* edit = WidgetOf<QLineEdit>(window);
    if (!record || !edit) return DefaultWindowProc(window, message, wParam, lParam);
    switch (message) {
        case MsgChar: {
            // The unit is taken from the low word of wParam.
            const auto unit = static_cast<char16_t>(LowWord(wParam));
            if (unit == KeyBack) {
                edit->backspace();
                return 0;
            }
            // Control units other than KeyBack, and DEL, are dropped.
            if (unit < 32 || unit == 127) return 0;
            // kept counts the units that stay once the selection is replaced, and a limit of 0
            // means no limit. Example: limit 5 and text "abcde" with "cd" selected give kept 3, so
            // the unit goes in and replaces the selection; with nothing selected kept is 5 and the
            // unit is dropped.
            const qsizetype kept = edit->text().size() - edit->selectedText().size();
            const ControlRecord* control = PartOf<ControlRecord>(*record);
            const int32_t limit = control ? control->TextLimit : 0;
            if (limit > 0 && kept >= limit) return 0;
            edit->insert(QString(QChar(unit)));
            return 0;
        }
        case MsgSetText:
            // Returns 1 for done.
            edit->setText(TextParam(lParam));
            return 1;
        case MsgGetTextLength:
            return edit->text().size();
        case MsgGetText:
            // wParam is the buffer's size in units, terminating zero included; lParam is the
            // buffer.
            return CopyText(edit->text(), wParam, lParam);
        case MsgEditSetSelection: {
            const auto length = static_cast<int>(edit->text().size());
            // Both ends are clamped into 0..length, and equal ends only place the caret. A start
            // past the end gives setSelection a negative length, which QLineEdit takes as
            // selecting backwards from start. Example: length 4, wParam 2, lParam 9 gives end 4
            // and selects units 2..4.
            const int start =
                std::clamp(static_cast<int>(static_cast<intptr_t>(wParam)), 0, length);
            const int end = std::clamp(static_cast<int>(lParam), 0, length);
            if (start == end) {
                edit->setCursorPosition(end);
                return 0;
            }
            edit->setSelection(start, end - start);
            return 0;
        }
        case MsgEditLimitText:
            if (ControlRecord* control = PartOf<ControlRecord>(*record))
                control->TextLimit = static_cast<int32_t>(std::min<uintptr_t>(wParam, INT32_MAX));
            return 0;
        case MsgPaste: {
            // A zero lParam reads the clipboard; otherwise lParam points to the text, as
            // PasteWhole sends it.
            const QString text = lParam ? TextParam(lParam) : QApplication::clipboard()->text();
            const auto kept =
                static_cast<int32_t>(edit->text().size() - edit->selectedText().size());
            const ControlRecord* control = PartOf<ControlRecord>(*record);
            const int32_t limit = control ? control->TextLimit : 0;
            // room is what the limit leaves after the selection is replaced, never below 0, or -1
            // when there is no limit. Example: limit 10 and 8 units with 3 selected leave kept 5
            // and room 5.
            const int32_t room = limit > 0 ? std::max(limit - kept, 0) : -1;
            const std::u16string fitted = FitPastedText(FromQString(text), room);
            // Empty fitted text still goes in when there is a selection, so a paste that fits
            // nothing still deletes the selected text.
            if (!fitted.empty() || edit->hasSelectedText()) edit->insert(ToQString(fitted));
            return 0;
        }
        default:
            return DefaultWindowProc(window, message, wParam, lParam);
    }
}

intptr_t ComboProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    auto* combo = WidgetOf<QComboBox>(window);
    if (!combo) return DefaultWindowProc(window, message, wParam, lParam);
    // wParam is read as signed, so an index passed as -1 is not valid.
    const auto index = static_cast<int>(static_cast<intptr_t>(wParam));
    const bool valid = index >= 0 && index < combo->count();
    switch (message) {
        case MsgComboAddString:
            combo->addItem(TextParam(lParam));
            // addItem appends, so the new item's index is the count less one.
            return combo->count() - 1;
        case MsgComboDeleteString: {
            if (!valid) return -1;
            const bool wasSelected = combo->currentIndex() == index;
            combo->removeItem(index);
            // Removing the selected item leaves no selection, not the neighbour Qt would make
            // current.
            if (wasSelected) combo->setCurrentIndex(-1);
            // Returns the count left.
            return combo->count();
        }
        case MsgComboGetCount:
            return combo->count();
        case MsgComboGetCurSel:
            return combo->currentIndex();
        case MsgComboSetCurSel:
            // An index out of range clears the selection and returns -1.
            combo->setCurrentIndex(valid ? index : -1);
            return valid ? index : -1;
        case MsgComboGetItemTextLength:
            return valid ? combo->itemText(index).size() : -1;
        case MsgComboGetItemText:
            // The caller's buffer holds the item's length plus one, for the terminating zero.
            return valid ? CopyText(combo->itemText(index),
                                    static_cast<size_t>(combo->itemText(index).size()) + 1, lParam)
                         : -1;
        case MsgComboResetContent:
            combo->clear();
            return 0;
        case MsgGetTextLength:
            // Text messages give the shown item's text; MsgSetText is not handled here.
            return combo->currentText().size();
        case MsgGetText:
            return CopyText(combo->currentText(), wParam, lParam);
        default:
            return DefaultWindowProc(window, message, wParam, lParam);
    }
}

intptr_t ButtonProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    auto* button = WidgetOf<QAbstractButton>(window);
    if (!button) return DefaultWindowProc(window, message, wParam, lParam);
    switch (message) {
        case MsgButtonGetCheck:
            // A check box reads only as checked or not checked.
            return button->isChecked() ? CheckChecked : CheckUnchecked;
        case MsgButtonSetCheck:
            // Any state other than CheckChecked clears the button.
            button->setChecked(wParam == CheckChecked);
            return 0;
        case MsgSetText:
            button->setText(TextParam(lParam));
            return 1;
        case MsgGetTextLength:
            return button->text().size();
        case MsgGetText:
            return CopyText(button->text(), wParam, lParam);
        default:
            return DefaultWindowProc(window, message, wParam, lParam);
    }
}

intptr_t StaticProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    auto* label = WidgetOf<QLabel>(window);
    if (!label) return DefaultWindowProc(window, message, wParam, lParam);
    switch (message) {
        case MsgSetText:
            label->setText(TextParam(lParam));
            return 1;
        case MsgGetTextLength:
            return label->text().size();
        case MsgGetText:
            return CopyText(label->text(), wParam, lParam);
        default:
            return DefaultWindowProc(window, message, wParam, lParam);
    }
}

// The dialog's own window procedure: the program's dialog procedure first, then ours.
intptr_t DialogWindowProc(WindowHandle dialog, uint32_t message, uintptr_t wParam,
                          intptr_t lParam) {
    WindowRecord* record = Find(dialog);
    if (!record) return 0;
    const DialogRecord* part = PartOf<DialogRecord>(*record);
    const DialogProc proc = part ? part->Proc : nullptr;
    const intptr_t handled = proc ? proc(dialog, message, wParam, lParam) : 0;
    // A nonzero answer from the program's procedure ends handling. MsgInitDialog and MsgCommand
    // never reach the defaults, and their zero goes back as it is: for MsgInitDialog it tells
    // DialogBoxFromTemplate that the procedure placed the focus.
    if (handled != 0 || message == MsgInitDialog || message == MsgCommand) return handled;
    switch (message) {
        case MsgClose:
            // An unhandled close becomes the caption OK, so the procedure's MsgCommand handling
            // decides whether the dialog ends.
            SendCaptionOk(dialog);
            return 0;
        case MsgEraseBackground:
            // wParam carries the device context; the client is filled white and 1 says it was
            // erased.
            FillSolidRect(static_cast<DeviceContext>(wParam), GetClientRect(dialog),
                          DialogBackground);
            return 1;
        default:
            return DefaultWindowProc(dialog, message, wParam, lParam);
    }
}

Qt::Alignment LabelAlignment(uint32_t style) {
    // The low two bits choose the label alignment; any value other than right or centre gives
    // left, always at the top.
    const uint32_t kind = style & 0x3;
    if (kind == StyleLabelRight) return Qt::AlignRight | Qt::AlignTop;
    if (kind == StyleLabelCenter) return Qt::AlignHCenter | Qt::AlignTop;
    return Qt::AlignLeft | Qt::AlignTop;
}

// Adds one control record with its widget, a child of the dialog's widget, placed by converting
// the template's dialog units with base. The record takes the dialog as parent, the template's id
// and style, and the procedure matching its kind. The texts of check boxes, buttons and labels are
// translated; the record's Title keeps the template's text.
void AddControl(WindowRecord& dialog, const DialogControl& control, DialogBaseUnits base) {
    WindowRecord& record = AddRecord(WindowKind::Control);
    const WindowHandle handle = record.Handle;
    const WindowHandle dialogHandle = dialog.Handle;
    record.Parent = dialogHandle;
    record.ControlId = control.Id;
    record.Style = control.Style;
    record.Title = std::u16string(control.Text);
    QWidget* parent = dialog.Widget;
    const QRect rect = ToQRect(DialogUnitsToPixels(
        Rect{control.X, control.Y, control.X + control.Width, control.Y + control.Height}, base));
    QWidget* widget = nullptr;
    switch (control.Kind) {
        case ControlKind::Edit: {
            widget = new EditControl(handle, parent);
            record.Proc = EditProc;
            break;
        }
        case ControlKind::DropDownList: {
            auto* combo = new DropDownList(parent, rect.height());
            // activated fires on the user's choice, also of the item already chosen, but not on
            // setCurrentIndex, so selections set by the program send no notice.
            QObject::connect(combo, &QComboBox::activated, combo,
                             [handle](int) { NotifyParent(handle, NotifySelectionChanged); });
            widget = combo;
            record.Proc = ComboProc;
            break;
        }
        case ControlKind::CheckBox: {
            auto* check = new QCheckBox(ToQString(Translate("Dialog", control.Text)), parent);
            QObject::connect(check, &QCheckBox::clicked, check,
                             [handle] { NotifyParent(handle, NotifyClicked); });
            widget = check;
            record.Proc = ButtonProc;
            break;
        }
        case ControlKind::Button: {
            auto* button = new QPushButton(ToQString(Translate("Dialog", control.Text)), parent);
            // With autoDefault off, Return on a focused button is not a click: it reaches
            // DialogWidget and sends the caption OK.
            button->setAutoDefault(false);
            QObject::connect(button, &QPushButton::clicked, button,
                             [handle] { NotifyParent(handle, NotifyClicked); });
            widget = button;
            record.Proc = ButtonProc;
            break;
        }
        case ControlKind::Label: {
            auto* label = new QLabel(ToQString(Translate("Dialog", control.Text)), parent);
            label->setAlignment(LabelAlignment(control.Style));
            // Plain text, so a label's text is never read as rich text.
            label->setTextFormat(Qt::PlainText);
            widget = label;
            record.Proc = StaticProc;
            break;
        }
        case ControlKind::Icon: {
            auto* label = new QLabel(parent);
            label->setAlignment(Qt::AlignCenter);
            QImage image = LoadResourceImage(control.IconId, true);
            // The second form is tried only when the first gives no image; with neither, the label
            // stays empty.
            if (image.isNull()) image = LoadResourceImage(control.IconId, false);
            if (!image.isNull()) {
                // Scaled down or up into the control's rectangle, keeping the image's proportions.
                label->setPixmap(QPixmap::fromImage(
                    image.scaled(rect.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
            }
            widget = label;
            record.Proc = StaticProc;
            break;
        }
    }
    widget->setProperty("fenHandle",
                        QVariant::fromValue<qulonglong>(static_cast<uintptr_t>(handle)));
    QRect placed = rect;
    // Example: a height of 97 units with a character height of 13 gives lround(157.625), 158
    // pixels; the placed box takes its size hint when that is smaller.
    if (control.Kind == ControlKind::DropDownList) {
        // The template gives the opened list's height; the closed box is one line high.
        placed.setHeight(std::min(rect.height(), widget->sizeHint().height()));
    }
    widget->setGeometry(placed);
    const bool tabStop = (control.Style & StyleTabStop) != 0;
    // Labels and icons keep Qt's default focus policy; other controls take focus by Tab and click
    // when they are tab stops, by click only otherwise.
    if (control.Kind != ControlKind::Label && control.Kind != ControlKind::Icon) {
        widget->setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::ClickFocus);
    }
    widget->setEnabled((control.Style & StyleDisabled) == 0);
    // A control without StyleVisible is made but stays hidden.
    widget->setVisible((control.Style & StyleVisible) != 0);
    record.Widget = widget;
}

WindowHandle FirstTabStop(WindowHandle dialog, const DialogTemplate& dialogTemplate) {
    for (const DialogControl& control : dialogTemplate.Controls) {
        // The first tab stop in template order; None when no control has one or its id finds no
        // item.
        if ((control.Style & StyleTabStop) != 0) return GetDialogItem(dialog, control.Id);
    }
    return WindowHandle::None;
}

#if FEN_TEST_SEAMS
void RunDriver(WindowHandle dialog) {
    // A copy: the driver may replace the seam while it runs (a nested dialog, a guard).
    const DialogDriver driver = Driver();
    driver(dialog);
    DialogRecord* record = PartOf<DialogRecord>(Find(dialog));
    // A driver that returns without ending the dialog leaves it ended here, so no test waits on
    // it.
    if (record && !record->Ended) EndDialog(dialog, AbandonedByDriver);
}
#endif

}  // namespace

void SendCaptionOk(WindowHandle dialog) {
    // MsgCommand for id 1 with code 0 packed by MakeParam, and no control handle in lParam.
    SendMessage(dialog, MsgCommand, MakeParam(1, 0), 0);
}

void NotifyParent(WindowHandle control, uint32_t code) {
    WindowRecord* record = Find(control);
    if (!record) return;
    // The control's id and code are packed by MakeParam into wParam, and the control's handle goes
    // in lParam.
    SendMessage(record->Parent, MsgCommand,
                MakeParam(static_cast<uint32_t>(record->ControlId), code),
                static_cast<intptr_t>(control));
}

}  // namespace internal

using namespace internal;

intptr_t DialogBox(int32_t templateId, WindowHandle owner, DialogProc proc, intptr_t initParam) {
    const DialogTemplate* dialogTemplate = FindDialogTemplate(templateId);
    // -1 when no template has that id.
    if (!dialogTemplate) return -1;
    return DialogBoxFromTemplate(*dialogTemplate, owner, proc, initParam);
}

intptr_t DialogBoxFromTemplate(const DialogTemplate& dialogTemplate, WindowHandle owner,
                               DialogProc proc, intptr_t initParam) {
    // Made sure first, because the widgets below need an application.
    EnsureApplication();
    WindowRecord& record = AddRecord(WindowKind::Dialog);
    const WindowHandle dialog = record.Handle;
    record.Proc = DialogWindowProc;
    PartOf<DialogRecord>(record)->Proc = proc;
    PartOf<DialogRecord>(record)->Owner = owner;
    record.Style = dialogTemplate.Style;
    // Templates are shown in the user's language: their texts are the English ones.
    record.Title = Translate("Dialog", dialogTemplate.Caption);
    record.Background = DialogBackground;

    WindowRecord* ownerRecord = Find(owner);
    // The owner's top-level widget becomes the Qt parent; with no owner widget the dialog has no
    // parent.
    QWidget* ownerWidget =
        ownerRecord && ownerRecord->Widget ? ownerRecord->Widget->window() : nullptr;
    auto* widget = new DialogWidget(dialog, ownerWidget);
    widget->setWindowTitle(ToQString(record.Title));
    widget->setFont(QtPointFont(dialogTemplate.FontFace, dialogTemplate.FontPoints, 400));
    widget->setPalette(DialogPalette());
    const DialogBaseUnits base =
        GetDialogBaseUnits(dialogTemplate.FontFace, dialogTemplate.FontPoints);
    const Rect size =
        DialogUnitsToPixels(Rect{0, 0, dialogTemplate.Width, dialogTemplate.Height}, base);
    // At least one pixel each way, even for a template of size zero.
    widget->resize(std::max(size.Width(), 1), std::max(size.Height(), 1));
    // The template's position is relative to the owner's client area.
    if (ownerRecord && ownerRecord->Widget) {
        // Only the template's origin is converted, given as an empty rectangle at X and Y.
        const Rect origin = DialogUnitsToPixels(
            Rect{dialogTemplate.X, dialogTemplate.Y, dialogTemplate.X, dialogTemplate.Y}, base);
        // Placed relative to the owner's client in screen coordinates; without an owner widget Qt
        // chooses the place.
        widget->move(ownerRecord->Widget->mapToGlobal(QPoint(origin.Left, origin.Top)));
    }
    record.Widget = widget;
    // The client is synced before the controls are added.
    ResyncClient(record, false);

    for (const DialogControl& control : dialogTemplate.Controls) {
        if (WindowRecord* current = Find(dialog)) AddControl(*current, control, base);
    }
    // After every control exists, so each label can find the fields on its line.
    LabelFieldsOnTheirLines(*widget);

    const ModalScope modal;
    WindowRecord* current = Find(dialog);
    bool procedurePlacedFocus = false;
    if (current) {
        const WindowHandle focus = FirstTabStop(dialog, dialogTemplate);
        // wParam carries the first tab stop. A nonzero answer puts the focus there; zero means the
        // procedure placed the focus itself, which decides the caret handling below.
        if (Deliver(*current, MsgInitDialog, static_cast<uintptr_t>(focus), initParam) != 0)
            SetFocus(focus);
        else
            procedurePlacedFocus = true;
    }
    // Looked up again after MsgInitDialog: a procedure that already ended the dialog leaves it
    // never shown, and its result is returned.
    current = Find(dialog);
    if (current && !PartOf<DialogRecord>(*current)->Ended) {
        widget->setWindowModality(Qt::ApplicationModal);
        // Showing a dialog hands its focus widget a tab-reason focus-in, on which a line edit
        // selects all its text. A procedure that placed the focus (and the caret) itself during
        // MsgInitDialog keeps its choice, so a first keystroke does not replace the text.
        auto* focusedEdit =
            procedurePlacedFocus ? qobject_cast<QLineEdit*>(widget->focusWidget()) : nullptr;
        const int caret = focusedEdit ? focusedEdit->cursorPosition() : 0;
        const int selectionStart = focusedEdit ? focusedEdit->selectionStart() : -1;
        const int selectionLength = focusedEdit ? focusedEdit->selectionLength() : 0;
        widget->show();
        // The selection or caret saved before show is put back, undoing the select-all of the
        // focus-in.
        if (focusedEdit && selectionStart >= 0) {
            focusedEdit->setSelection(selectionStart, selectionLength);
        } else if (focusedEdit) {
            focusedEdit->deselect();
            focusedEdit->setCursorPosition(caret);
        }
#if FEN_TEST_SEAMS
        if (Driver()) {
            RunDriver(dialog);
        } else
#endif
        if (DialogRecord* open = PartOf<DialogRecord>(Find(dialog)); open && !open->Ended) {
            QEventLoop loop;
            // ModalLoop lets EndDialog quit this loop; it is cleared after, since the loop lives
            // on this stack frame.
            open->ModalLoop = &loop;
            loop.exec();
            if (DialogRecord* ended = PartOf<DialogRecord>(Find(dialog)))
                ended->ModalLoop = nullptr;
        }
    }
    const DialogRecord* ended = PartOf<DialogRecord>(Find(dialog));
    // 0 when the dialog's record is gone.
    const intptr_t result = ended ? ended->Result : 0;
    // Destroyed here on every path, also when the dialog was never shown.
    DestroyWindow(dialog);
    return result;
}

// Only marks the record and quits its loop; DialogBoxFromTemplate destroys the dialog once the
// loop returns. false when no dialog record is found for the handle.
bool EndDialog(WindowHandle dialog, intptr_t result) {
    DialogRecord* record = PartOf<DialogRecord>(Find(dialog));
    if (!record) return false;
    record->Ended = true;
    record->Result = result;
    if (record->ModalLoop) record->ModalLoop->exit(0);
    return true;
}

WindowHandle GetDialogItem(WindowHandle dialog, int32_t controlId) {
    // Children come in the order they were made, so the first match is the template's first
    // control with that id.
    for (WindowHandle child : ChildrenOf(dialog)) {
        if (GetControlId(child) == controlId) return child;
    }
    return WindowHandle::None;
}

DialogBaseUnits GetDialogBaseUnits(std::u16string_view fontFace, int32_t fontPoints) {
    // Kept for the whole run, one entry per face and size.
    static std::map<std::pair<std::u16string, int32_t>, DialogBaseUnits> cache;
    const auto key = std::make_pair(std::u16string(fontFace), fontPoints);
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    const QFontMetrics metrics(QtPointFont(fontFace, fontPoints, 400));
    const int alphabet = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // The average character width: both alphabets over 52, rounded half up.
    const DialogBaseUnits base{(alphabet / 26 + 1) / 2, metrics.ascent() + metrics.descent()};
    cache.emplace(key, base);
    return base;
}

Rect DialogUnitsToPixels(const Rect& units, DialogBaseUnits base) {
    // Four horizontal units to the character width, eight vertical ones to the character height.
    // Example: base {6, 13} turns x 55 into lround(82.5), 83, and y 20 into lround(32.5), 33.
    return {MulDiv(units.Left, base.CharWidth, 4), MulDiv(units.Top, base.CharHeight, 8),
            MulDiv(units.Right, base.CharWidth, 4), MulDiv(units.Bottom, base.CharHeight, 8)};
}

int32_t AddListItem(WindowHandle list, std::u16string_view text) {
    // Copied into a string because a string_view need not end in zero, and TextParam reads up to
    // the zero.
    const std::u16string terminated(text);
    return static_cast<int32_t>(
        SendMessage(list, MsgComboAddString, 0, reinterpret_cast<intptr_t>(terminated.c_str())));
}

int32_t DeleteListItem(WindowHandle list, int32_t index) {
    if (!IsWindow(list)) return -1;
    return static_cast<int32_t>(
        SendMessage(list, MsgComboDeleteString, static_cast<uintptr_t>(index), 0));
}

int32_t GetListCount(WindowHandle list) {
    return static_cast<int32_t>(SendMessage(list, MsgComboGetCount, 0, 0));
}

int32_t GetListSelection(WindowHandle list) {
    if (!IsWindow(list)) return -1;
    return static_cast<int32_t>(SendMessage(list, MsgComboGetCurSel, 0, 0));
}

int32_t SetListSelection(WindowHandle list, int32_t index) {
    if (!IsWindow(list)) return -1;
    return static_cast<int32_t>(
        SendMessage(list, MsgComboSetCurSel, static_cast<uintptr_t>(index), 0));
}

std::u16string GetListItemText(WindowHandle list, int32_t index) {
    const intptr_t length =
        SendMessage(list, MsgComboGetItemTextLength, static_cast<uintptr_t>(index), 0);
    // A negative length, such as an index out of range, gives empty text.
    if (length < 0 || !IsWindow(list)) return {};
    // Length plus one, matching the buffer size ComboProc assumes for MsgComboGetItemText.
    std::u16string text(static_cast<size_t>(length) + 1, u'\0');
    const intptr_t copied = SendMessage(list, MsgComboGetItemText, static_cast<uintptr_t>(index),
                                        reinterpret_cast<intptr_t>(text.data()));
    // The copied count is clamped into 0..length, so the terminating zero never stays in the
    // result.
    text.resize(static_cast<size_t>(std::clamp<intptr_t>(copied, 0, length)));
    return text;
}

int32_t GetCheckState(WindowHandle checkBox) {
    return static_cast<int32_t>(SendMessage(checkBox, MsgButtonGetCheck, 0, 0));
}

void SetCheckState(WindowHandle checkBox, int32_t state) {
    SendMessage(checkBox, MsgButtonSetCheck, static_cast<uintptr_t>(state), 0);
}

void LimitText(WindowHandle edit, int32_t maxUnits) {
    // A negative limit is sent as 0, which lifts the limit.
    SendMessage(edit, MsgEditLimitText, static_cast<uintptr_t>(std::max(maxUnits, 0)), 0);
}

void SetEditSelection(WindowHandle edit, int32_t start, int32_t end) {
    // Negative positions are sent as 0, the start of the text; the end goes in lParam.
    SendMessage(edit, MsgEditSetSelection, static_cast<uintptr_t>(std::max(start, 0)),
                std::max(end, 0));
}

}  // namespace fen::platform

#if FEN_TEST_SEAMS
namespace fen::platform::internal {

// The test seam's driver, returned by reference so a test can set or clear it.
DialogDriver& DialogOverride() {
    return Driver();
}

}  // namespace fen::platform::internal
#endif
