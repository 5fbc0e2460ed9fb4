/*
 * Tests the dialog layer: template unit conversion, the modal DialogBox loop, control messages,
 * subclassed edit procedures, text limits, palette contrast, list geometry and the message box
 * seam. Most tests register TestDialog in SetUp, then run DialogBox with a DialogDriverGuard whose
 * callback acts on the open dialog the way a user would. TestDialogProc and OwnerProc record what
 * they see in the single static DialogLog, and SetUp resets it. The captured results are checked
 * only after DialogBox has returned. A test's thresholds in the log decide when the procedure
 * calls EndDialog.
 */
#include "platform/window/dialog.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDropEvent>
#include <QImage>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/window/graphics.h"
#include "platform/window/message_box.h"
#include "platform/window/palettes.h"
#include "platform/window/resources.h"
#include "testing/window/test_seams.h"
#include "platform/window/window.h"
#include "platform/window/window_internal.h"

namespace fen::platform {
namespace {

// Control ids that TestDialogProc and the drivers look up with GetDialogItem. They stay clear of
// id 1, which MsgCommand uses for the caption OK.
constexpr int32_t NameId = 100;
constexpr int32_t ListId = 101;
constexpr int32_t CheckId = 102;
constexpr int32_t LabelId = 103;
// Registered under this id in SetUp. The id 424242 used later is never registered.
constexpr int32_t TestDialogId = 9001;

constexpr uint32_t EditStyle =
    StyleChild | StyleVisible | StyleBorder | StyleTabStop | StyleEditAutoHScroll;
constexpr uint32_t ListStyle = StyleChild | StyleVisible | StyleVScroll | StyleTabStop | 0x3;
constexpr uint32_t CheckStyle = StyleChild | StyleVisible | StyleTabStop | 0x3;
constexpr uint32_t LabelStyle = StyleChild | StyleVisible | StyleGroup | StyleLabelRight;

// In tab order, with positions in dialog units. The label is disabled in MsgInitDialog, so tests
// that need its real colours re-enable it first.
constexpr DialogControl TestControls[] = {
    {NameId, ControlKind::Edit, u"", 55, 20, 80, 12, EditStyle, 0},
    {ListId, ControlKind::DropDownList, u"", 55, 35, 50, 113, ListStyle, 0},
    {CheckId, ControlKind::CheckBox, u"Schedule task ", 55, 68, 90, 10, CheckStyle, 0},
    {LabelId, ControlKind::Label, u"Task text:", 8, 84, 45, 8, LabelStyle, 0},
};

// The extended style asks for the caption OK, and the procedure treats that button's id 1 as the
// request to end.
constexpr DialogTemplate TestDialog{0,
                                    0,
                                    162,
                                    180,
                                    u"Birthday Item Screen",
                                    u"Tahoma",
                                    8,
                                    0x90C00440,
                                    DialogExStyleCaptionOk,
                                    TestControls};

// What the dialog procedure saw, and how it behaves.
struct DialogLog {
    // Every MsgCommand in arrival order, with handle and parameters as the procedure got them.
    std::vector<SpiedMessage> Commands;
    // Counts only commands whose low word is 1. When the count reaches OkPressesToEnd,
    // EndDialog(7) is called, so raising the threshold keeps the dialog open through earlier
    // presses.
    int OkPresses = 0;
    int OkPressesToEnd = 1;
    // Set at MsgInitDialog. OwnerProc ends the dialog through it, and tests check it after
    // DialogBox returns.
    WindowHandle Dialog = WindowHandle::None;
    int OwnerTimers = 0;
    // OwnerProc ends the dialog when OwnerTimers equals this. At the reset value 0 that never
    // happens, because the count is at least 1.
    int TimersBeforeEnd = 0;
};

// A function-local static, so the plain function-pointer procedures can reach it. It outlives each
// test, which is why SetUp reassigns it.
DialogLog& Log() {
    static DialogLog log;
    return log;
}

// Every branch returns 0. So MsgInitDialog does not move the focus to the first tab stop, and
// commands get no further handling.
intptr_t TestDialogProc(WindowHandle dialog, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    switch (message) {
        case MsgInitDialog: {
            Log().Dialog = dialog;
            const WindowHandle list = GetDialogItem(dialog, ListId);
            for (const char16_t* month : {u"January", u"February", u"March"})
                AddListItem(list, month);
            // Selects "February" (index 1). SetListSelection does not notify, so no selection
            // command is logged from here and the first logged command comes from the driver.
            SetListSelection(list, 1);
            SetWindowText(GetDialogItem(dialog, NameId), u"Ann");
            EnableWindow(GetDialogItem(dialog, LabelId), false);
            return 0;
        }
        case MsgCommand:
            Log().Commands.push_back({dialog, message, wParam, lParam});
            // The && order means OkPresses rises only for id 1. With the default threshold 1, the
            // first OK ends the dialog with 7.
            if (LowWord(wParam) == 1 && ++Log().OkPresses >= Log().OkPressesToEnd)
                EndDialog(dialog, 7);
            return 0;
        default:
            return 0;
    }
}

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log() = DialogLog{};
        RegisterDialogTemplate(TestDialogId, TestDialog);
    }
};

// Table of unit-to-pixel conversions, x scaled by CharWidth/4 and y by CharHeight/8 with rounding.
// For example, 55·6/4 = 82.5 rounds to 83 and 20·13/8 = 32.5 rounds to 33. In the last case,
// 162·7/4 = 283.5 rounds to 284 and 180·16/8 = 360.
TEST(DialogUnitsTest, ConvertWithTheFontsAverageWidthAndHeight) {
    struct Case {
        const char* Name;
        Rect Units;
        DialogBaseUnits Base;
        Rect Pixels;
    };
    const Case cases[] = {
        {"origin stays", {0, 0, 0, 0}, {6, 13}, {0, 0, 0, 0}},
        {"x is a quarter width, y an eighth height", {4, 8, 8, 16}, {6, 13}, {6, 13, 12, 26}},
        {"halves round up", {55, 20, 135, 32}, {6, 13}, {83, 33, 203, 52}},
        {"other font", {162, 180, 162, 180}, {7, 16}, {284, 360, 284, 360}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(DialogUnitsToPixels(c.Units, c.Base), c.Pixels);
    }
    // The base height must match the cell height of the same font made by CreatePointFont. The
    // width only has to fall in a loose range, since it depends on the font the desktop supplies.
    const DialogBaseUnits tahoma = GetDialogBaseUnits(u"Tahoma", 8);
    const FontHandle font = CreatePointFont(u"Tahoma", 8);
    EXPECT_EQ(tahoma.CharHeight, GetFontMetrics(font).Height);
    EXPECT_GT(tahoma.CharWidth, 3);
    EXPECT_LT(tahoma.CharWidth, 9);
    DeleteFont(font);
}

TEST_F(DialogTest, DriverReadsAndSetsControlsAndNotificationsReachTheProcedure) {
    std::u16string nameSeen;
    std::vector<std::u16string> items;
    int32_t selectionSeen = -2;
    bool labelEnabled = true;
    // The callback runs while the modal dialog is open, after MsgInitDialog. The values it
    // captures are compared only once DialogBox has returned.
    const DialogDriverGuard driver([&](WindowHandle dialog) {
        const WindowHandle list = GetDialogItem(dialog, ListId);
        nameSeen = GetWindowText(GetDialogItem(dialog, NameId));
        for (int32_t i = 0; i < GetListCount(list); ++i)
            items.push_back(GetListItemText(list, i));
        selectionSeen = GetListSelection(list);
        labelEnabled = IsWindowEnabled(GetDialogItem(dialog, LabelId));
        // Unlike SetListSelection, this test seam notifies the dialog, which gives the first of
        // the three logged commands.
        ChooseListItemForTesting(list, 2);
        ClickForTesting(GetDialogItem(dialog, CheckId));
        EXPECT_EQ(GetCheckState(GetDialogItem(dialog, CheckId)), CheckChecked);
        PressOkForTesting(dialog);
    });
    EXPECT_EQ(DialogBox(TestDialogId, WindowHandle::None, TestDialogProc, 0), 7);
    EXPECT_EQ(nameSeen, u"Ann");
    EXPECT_EQ(items, (std::vector<std::u16string>{u"January", u"February", u"March"}));
    EXPECT_EQ(selectionSeen, 1);
    EXPECT_FALSE(labelEnabled);
    ASSERT_EQ(Log().Commands.size(), 3u);
    // MakeParam puts the control id in the low word, which is what the procedure reads with
    // LowWord, and the notification code in the high word.
    EXPECT_EQ(Log().Commands[0].WParam, MakeParam(ListId, NotifySelectionChanged));
    EXPECT_EQ(Log().Commands[1].WParam, MakeParam(CheckId, NotifyClicked));
    EXPECT_EQ(Log().Commands[2].WParam, MakeParam(1, 0));
    EXPECT_FALSE(IsWindow(Log().Dialog)) << "the dialog is gone once DialogBox returns";
}

// With the threshold at 3, each route is counted. Escape adds nothing, closing gives press 1,
// Enter gives press 2, and the seam's press 3 finally calls EndDialog.
TEST_F(DialogTest, OnlyEndDialogEndsItWhateverTheUserDoes) {
    Log().OkPressesToEnd = 3;
    const DialogDriverGuard driver([&](WindowHandle dialog) {
        QWidget* widget = internal::Find(dialog)->Widget;
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &escape);
        EXPECT_TRUE(IsWindow(dialog)) << "Escape does nothing";
        QCloseEvent close;
        QCoreApplication::sendEvent(widget, &close);
        EXPECT_TRUE(IsWindow(dialog)) << "closing asks the procedure, which said no";
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &enter);
        EXPECT_EQ(Log().OkPresses, 2);
        PressOkForTesting(dialog);
    });
    EXPECT_EQ(DialogBox(TestDialogId, WindowHandle::None, TestDialogProc, 0), 7);
    EXPECT_EQ(Log().OkPresses, 3);
}

// A threshold of 100 means the one press never ends the dialog. The test expects DialogBox to give
// -2 once the driver returns with the dialog still open.
TEST_F(DialogTest, DriverThatLeavesTheDialogOpenDoesNotHang) {
    Log().OkPressesToEnd = 100;
    const DialogDriverGuard driver([](WindowHandle dialog) { PressOkForTesting(dialog); });
    EXPECT_EQ(DialogBox(TestDialogId, WindowHandle::None, TestDialogProc, 0), -2);
    EXPECT_EQ(DialogBox(424242, WindowHandle::None, TestDialogProc, 0), -1) << "unknown template";
}

// Non-timer messages go to the default procedure. The equality test ends the dialog exactly on the
// TimersBeforeEnd-th timer, with result 5, using the handle saved at MsgInitDialog.
intptr_t OwnerProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (message != MsgTimer) return DefaultWindowProc(window, message, wParam, lParam);
    // The owner's timer keeps coming while the dialog's own loop runs; it closes the dialog.
    if (++Log().OwnerTimers == Log().TimersBeforeEnd) EndDialog(Log().Dialog, 5);
    return 0;
}

TEST_F(DialogTest, ModalLoopStillDeliversTheOwnersTimer) {
    RegisterWindowClass(WindowClass{u"OwnerClass", 0, OwnerProc, std::nullopt});
    const WindowHandle owner = CreateWindow(u"OwnerClass", u"Owner", StyleVisible, DefaultPosition,
                                            DefaultPosition, 100, 100, WindowHandle::None, 0);
    Log().TimersBeforeEnd = 3;
    // A 20 ms timer on the owner. It can reach OwnerProc only if the dialog's nested loop keeps
    // delivering the owner's timers.
    SetTimer(owner, 1971, 20);
    // No driver: the real nested loop runs until the owner's third timer message ends it.
    EXPECT_EQ(DialogBox(TestDialogId, owner, TestDialogProc, 0), 5);
    EXPECT_EQ(Log().OwnerTimers, 3);
    DestroyWindow(owner);
}

TEST_F(DialogTest, OwnerCannotBeClosedUnderAnOpenDialog) {
    RegisterWindowClass(WindowClass{u"ClosableClass", 0, DefaultWindowProc, std::nullopt});
    const WindowHandle owner =
        CreateWindow(u"ClosableClass", u"Owner", StyleVisible, DefaultPosition, DefaultPosition,
                     100, 100, WindowHandle::None, 0);
    // The Qt top-level window holding the owner. A close event sent here is what a close request
    // from the desktop would deliver.
    QWidget* desktopWindow = internal::Find(owner)->Widget->window();
    bool ownerAlive = false;
    const DialogDriverGuard driver([&](WindowHandle dialog) {
        // Its handlers are still on the stack below the dialog: the close must wait.
        QCloseEvent close;
        QCoreApplication::sendEvent(desktopWindow, &close);
        ownerAlive = IsWindow(owner);
        PressOkForTesting(dialog);
    });
    // The result is not checked. The point is whether the owner survived the close sent while the
    // dialog was open.
    DialogBox(TestDialogId, owner, TestDialogProc, 0);
    EXPECT_TRUE(ownerAlive);
    QCloseEvent close;
    QCoreApplication::sendEvent(desktopWindow, &close);
    EXPECT_FALSE(IsWindow(owner)) << "without a dialog the close goes through";
    PumpMessages();
}

// A replaced edit procedure that upper-cases letters and counts what passes.
WindowProc EditPrevious = nullptr;
// Every unit the replaced procedure receives as MsgChar, recorded before upper-casing. Text that
// arrives whole must leave it untouched.
std::vector<char16_t>& SeenCharacters() {
    static std::vector<char16_t> seen;
    return seen;
}

// Only a–z are shifted by 32 to upper case. Every message, changed or not, is forwarded to
// EditPrevious, which must be set before the first message arrives.
intptr_t ShoutingEditProc(WindowHandle edit, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (message == MsgChar) {
        auto unit = static_cast<char16_t>(LowWord(wParam));
        SeenCharacters().push_back(unit);
        if (unit >= u'a' && unit <= u'z') unit = static_cast<char16_t>(unit - 32);
        return CallWindowProc(EditPrevious, edit, message, unit, lParam);
    }
    return CallWindowProc(EditPrevious, edit, message, wParam, lParam);
}

// Ten units pass through the procedure while typing: "m", then "ary a", then the committed "n",
// then "nx\b". The backspace removes the X, giving "MARY ANN". The four units of "abcd" are seen
// too, even though the limit keeps only three.
TEST_F(DialogTest, ReplacedEditProcedureSeesAndChangesTypedCharacters) {
    SeenCharacters().clear();
    std::u16string typed;
    std::u16string limited;
    std::u16string programmed;
    const DialogDriverGuard driver([&](WindowHandle dialog) {
        const WindowHandle edit = GetDialogItem(dialog, NameId);
        // Clears the "Ann" set at MsgInitDialog, so the typed text starts from empty.
        SetWindowText(edit, u"");
        // SetWindowProc returns the procedure it replaces, which ShoutingEditProc forwards to.
        EditPrevious = SetWindowProc(edit, ShoutingEditProc);
        // A real key press on the field takes the same path as the seam's typing.
        QKeyEvent key(QEvent::KeyPress, Qt::Key_M, Qt::NoModifier, QStringLiteral("m"));
        QCoreApplication::sendEvent(internal::Find(edit)->Widget, &key);
        TypeTextForTesting(edit, u"ary a");
        // Text an input method commits goes through the procedure as well.
        QInputMethodEvent composed;
        composed.setCommitString(QStringLiteral("n"));
        QCoreApplication::sendEvent(internal::Find(edit)->Widget, &composed);
        TypeTextForTesting(edit, u"nx\b");
        typed = GetWindowText(edit);

        SetWindowText(edit, u"");
        LimitText(edit, 3);
        TypeTextForTesting(edit, u"abcd");
        limited = GetWindowText(edit);
        SetWindowText(edit, u"longer than three");
        programmed = GetWindowText(edit);
        PressOkForTesting(dialog);
    });
    DialogBox(TestDialogId, WindowHandle::None, TestDialogProc, 0);
    EXPECT_EQ(typed, u"MARY ANN");
    EXPECT_EQ(SeenCharacters().front(), u'm');
    EXPECT_EQ(SeenCharacters().size(), 10u + 4u);
    EXPECT_EQ(limited, u"ABC") << "the limit stops typing";
    EXPECT_EQ(programmed, u"longer than three") << "text the program sets is not cut";
}

// Text that arrives whole, by any route, fills the field up to its limit and is not passed
// through the procedure as typed characters.
TEST_F(DialogTest, PastedAndDroppedTextKeepsTheLimitAndIsNotTyped) {
    // Forty units, well over the limit of 30, so each route has to cut the text.
    const QString forty = QStringLiteral("abcdefghij").repeated(4);
    struct Case {
        const char* Name;
        std::function<void(QWidget&)> Route;
    };
    // Builds a route that sends a single key press with the given modifiers to the field.
    const auto key = [](Qt::Key code, Qt::KeyboardModifiers modifiers) {
        return [code, modifiers](QWidget& field) {
            QKeyEvent press(QEvent::KeyPress, code, modifiers);
            QCoreApplication::sendEvent(&field, &press);
        };
    };
    const Case cases[] = {
        {"Ctrl+V", key(Qt::Key_V, Qt::ControlModifier)},
        {"Shift+Insert", key(Qt::Key_Insert, Qt::ShiftModifier)},
        {"drop",
         [&](QWidget& field) {
             QMimeData data;
             data.setText(forty);
             // The drop point lies inside the field, near its right edge.
             QDropEvent drop(QPointF(field.width() - 2, 2), Qt::CopyAction, &data, Qt::LeftButton,
                             Qt::NoModifier);
             // Qt drops only during a drag of its own; the field's handler is what we test.
             static_cast<QObject&>(field).event(&drop);
         }},
    };
    // A QApplication must exist before QApplication::clipboard() is used.
    internal::EnsureApplication();
    // The clipboard is the desktop's: put back what was there.
    const QString clipboardBefore = QApplication::clipboard()->text();
    // The two key routes paste from the clipboard; the drop carries its own copy of the same text.
    QApplication::clipboard()->setText(forty);
    for (const Case& c : cases) {
        SeenCharacters().clear();
        std::u16string pasted;
        std::u16string overSelection;
        const DialogDriverGuard driver([&](WindowHandle dialog) {
            const WindowHandle edit = GetDialogItem(dialog, NameId);
            EditPrevious = SetWindowProc(edit, ShoutingEditProc);
            LimitText(edit, 30);
            SetWindowText(edit, u"Ann");
            // Caret at the end of "Ann", so 30 − 3 = 27 units of the pasted text fit.
            SetEditSelection(edit, 3, 3);
            c.Route(*internal::Find(edit)->Widget);
            pasted = GetWindowText(edit);
            // A selection is replaced, so its units are room for the new text.
            SetEditSelection(edit, 0, 10);
            c.Route(*internal::Find(edit)->Widget);
            overSelection = GetWindowText(edit);
            PressOkForTesting(dialog);
        });
        DialogBox(TestDialogId, WindowHandle::None, TestDialogProc, 0);
        EXPECT_EQ(pasted, u"Ann" + forty.left(27).toStdU16String()) << c.Name;
        // The 10 selected units are replaced, so 20 remain and 10 new units fill the field back to
        // 30.
        EXPECT_EQ(overSelection.size(), 30u) << c.Name;
        EXPECT_TRUE(SeenCharacters().empty()) << c.Name << ": pasted text is not typed";
    }
    QApplication::clipboard()->setText(clipboardBefore);
}

// Under any colour scheme of the desktop the dialog's texts stand out from its paper: some of
// each label's and check box's pixels contrast with the paper as body text must.
TEST_F(DialogTest, TextsAreLegibleUnderEveryPalette) {
    const TestPalette palettes[] = {TestPalette::Light, TestPalette::Dark,
                                    TestPalette::HighContrast};
    for (TestPalette palette : palettes) {
        const PaletteGuard guard(palette);
        std::vector<std::pair<int32_t, double>> strongest;
        const DialogDriverGuard driver([&](WindowHandle dialog) {
            QWidget* window = internal::Find(dialog)->Widget;
            // Taken before any control is re-enabled, and used only for the paper colour in the
            // bottom-left corner.
            const QImage shot = window->grab().toImage();
            const QColor paper = shot.pixelColor(1, shot.height() - 2);
            for (int32_t id : {LabelId, CheckId}) {
                QWidget* control = internal::Find(GetDialogItem(dialog, id))->Widget;
                // The label starts disabled from MsgInitDialog, so both controls are measured in
                // their enabled state.
                EnableWindow(GetDialogItem(dialog, id), true);
                const QImage enabled = window->grab().toImage();
                // A check box's own square is drawn on the field colour; its text is what counts.
                const QRect area = control->geometry().adjusted(id == CheckId ? 20 : 0, 0, 0, 0);
                // The contrast ratio of a colour with itself is 1, so this starting value means
                // nothing contrasting has been found yet.
                double best = 1;
                for (int y = area.top(); y <= area.bottom(); ++y) {
                    for (int x = area.left(); x <= area.right(); ++x)
                        best = std::max(best,
                                        internal::ContrastRatio(enabled.pixelColor(x, y), paper));
                }
                strongest.emplace_back(id, best);
            }
            PressOkForTesting(dialog);
        });
        DialogBox(TestDialogId, WindowHandle::None, TestDialogProc, 0);
        for (const auto& [id, contrast] : strongest)
            EXPECT_GE(contrast, 4.5)
                << "control " << id << " under palette " << static_cast<int>(palette);
    }
}

// The template gives the opened list's height, box included, and the dialog's place relative
// to its owner's client area.
TEST_F(DialogTest, OpenedListsAreAsTallAsTheTemplateAndTheDialogSitsOverItsOwner) {
    RegisterWindowClass(WindowClass{u"PlacedOwner", 0, DefaultWindowProc, std::nullopt});
    const WindowHandle owner = CreateWindow(u"PlacedOwner", u"Owner", StyleVisible, 120, 80, 300,
                                            400, WindowHandle::None, 0);
    const DialogBaseUnits base = GetDialogBaseUnits(u"Tahoma", 8);
    // The pixel height of the list's 113 y units in the template font, taken as the bottom of a
    // rectangle that starts at 0.
    const int templateHeight = DialogUnitsToPixels(Rect{0, 0, 0, 113}, base).Bottom;
    QPoint dialogAt;
    QPoint ownerClientAt;
    int boxHeight = 0;
    int openedHeight = 0;
    int rowHeight = 0;
    const DialogDriverGuard driver([&](WindowHandle dialog) {
        dialogAt = internal::Find(dialog)->Widget->pos();
        ownerClientAt = internal::Find(owner)->Widget->mapToGlobal(QPoint(0, 0));
        const WindowHandle list = GetDialogItem(dialog, ListId);
        // A hundred years plus the three months from MsgInitDialog, more than the opened list can
        // show, so its height is set by the template and not by the item count.
        for (int year = 2030; year > 1930; --year)
            AddListItem(list, QString::number(year).toStdU16String());
        auto* combo = qobject_cast<QComboBox*>(internal::Find(list)->Widget.data());
        combo->showPopup();
        boxHeight = combo->height();
        openedHeight = combo->view()->window()->height();
        rowHeight = combo->view()->sizeHintForRow(0);
        combo->hidePopup();
        PressOkForTesting(dialog);
    });
    DialogBox(TestDialogId, owner, TestDialogProc, 0);
    DestroyWindow(owner);
    // The template's X and Y are 0, so the dialog's top-left must coincide with the owner's client
    // origin.
    EXPECT_EQ(dialogAt, ownerClientAt);
    EXPECT_LE(boxHeight + openedHeight, templateHeight);
    // The lower bound allows the space of less than one row plus 4 pixels of slack, since the
    // opened list holds whole rows.
    EXPECT_GT(boxHeight + openedHeight, templateHeight - rowHeight - 4)
        << "a list of a hundred years fills the template's height, and no more";
}

TEST_F(DialogTest, ListMessagesGiveTheirDocumentedResults) {
    int32_t afterDeletingSelected = 0;
    int32_t badSelection = 0;
    int32_t badDelete = 0;
    int32_t countLeft = 0;
    const DialogDriverGuard driver([&](WindowHandle dialog) {
        const WindowHandle list = GetDialogItem(dialog, ListId);
        // Deleting the selected item leaves two items, and the next line shows the selection is
        // cleared rather than moved.
        countLeft = DeleteListItem(list, 1);  // the selected "February"
        afterDeletingSelected = GetListSelection(list);
        // Index 9 is past the two items left, so both the selection and the delete fail with -1.
        badSelection = SetListSelection(list, 9);
        badDelete = DeleteListItem(list, 9);
        PressOkForTesting(dialog);
    });
    DialogBox(TestDialogId, WindowHandle::None, TestDialogProc, 0);
    EXPECT_EQ(countLeft, 2);
    EXPECT_EQ(afterDeletingSelected, -1);
    EXPECT_EQ(badSelection, -1);
    EXPECT_EQ(badDelete, -1);
}

TEST_F(DialogTest, MessageBoxSeamRecordsAndAnswers) {
    // The guard records each box and answers it instead of showing it. Answer covers only the next
    // question, as the second call shows.
    MessageBoxGuard boxes;
    boxes.Answer(AnswerYes);
    EXPECT_EQ(MessageBox(WindowHandle::None, u"Permanently remove?", u"Fennimore", MessageBoxYesNo),
              AnswerYes);
    EXPECT_EQ(MessageBox(WindowHandle::None, u"Again?", u"Fennimore", MessageBoxYesNo), AnswerNo)
        << "an unanswered question is declined";
    EXPECT_EQ(MessageBox(WindowHandle::None, u"1 contact has been imported", u"Fennimore",
                         MessageBoxIconInformation),
              AnswerOk);
    ASSERT_EQ(boxes.Shown.size(), 3u);
    EXPECT_EQ(boxes.Shown[0].Text, u"Permanently remove?");
    EXPECT_EQ(boxes.Shown[2].Caption, u"Fennimore");
    // The flags are compared as the raw bits the guard recorded for the information box.
    EXPECT_EQ(boxes.Shown[2].Flags, 64u);

    // A box shown by a dialog's procedure while a driver runs it is answered the same way.
    Log().OkPressesToEnd = 1;
    // The box is shown with the dialog as its owner while the driver runs, and the guard records
    // that owner.
    const DialogDriverGuard driver([](WindowHandle dialog) {
        MessageBox(dialog, u"Please enter a task description or clear the task checkbox.",
                   u"Fennimore", MessageBoxIconExclamation);
        PressOkForTesting(dialog);
    });
    DialogBox(TestDialogId, WindowHandle::None, TestDialogProc, 0);
    ASSERT_EQ(boxes.Shown.size(), 4u);
    EXPECT_EQ(boxes.Shown[3].Owner, Log().Dialog);
    EXPECT_EQ(boxes.Shown[3].Flags, 48u);
}

}  // namespace
}  // namespace fen::platform
