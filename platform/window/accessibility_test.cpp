/*
 * Tests the accessibility of an owner-drawn list and of dialog labels under the offscreen
 * platform. The fixture registers a host and a list window class, creates a visible host with a
 * child list, and exposes the list with a source whose functions read the global Rows, so a test
 * changes what a screen reader sees by assigning Rows. The list tests query the list's interface
 * and its children and send key events to the list's widget; the dialog test runs a template
 * through DialogBoxFromTemplate with a driver that reads each field's label relations and ends the
 * dialog.
 */
#include "platform/window/accessibility.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleInterface>
#include <QKeyEvent>
#include <QWidget>
#include <string>
#include <vector>

#include "platform/window/dialog.h"
#include "testing/window/test_seams.h"
#include "platform/window/window.h"
#include "platform/window/window_internal.h"

namespace fen::platform {
namespace {

// The rows a test list shows, with its selection; the source below reads them.
struct FakeRows {
    // Row texts in list order; RowName returns them by index.
    std::vector<std::u16string> Names;
    // -1 for no selection, or any index, even one past the rows, to test how that reads.
    int32_t Selected = -1;
};
// Global because the source holds plain function pointers, which captureless lambdas must be to
// convert to, so per-test state cannot be captured.
FakeRows Rows;

intptr_t ListProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    return DefaultWindowProc(window, message, wParam, lParam);
}

// Row i lies at y 30*i to 30*i+30 across 200 pixels: row 2 is Rect{0, 60, 200, 90}.
constexpr AccessibleListSource FakeSource{
    [](WindowHandle) { return static_cast<int32_t>(Rows.Names.size()); },
    [](WindowHandle, int32_t row) { return Rows.Names[static_cast<size_t>(row)]; },
    [](WindowHandle) { return Rows.Selected; },
    [](WindowHandle, int32_t row) {
        return Rect{0, 30 * row, 200, 30 * row + 30};
    },
};

class AccessibilityTest : public ::testing::Test {
protected:
    void SetUp() override {
        WindowClass parentClass{u"AccessibleHost", 0, DefaultWindowProc, std::nullopt};
        WindowClass listClass{u"AccessibleList", 0, ListProc, std::nullopt};
        RegisterWindowClass(parentClass);
        RegisterWindowClass(listClass);
        // Reset in every SetUp, because Rows is global and an earlier test may have emptied or
        // changed it.
        Rows = {{u"Ann", u"Bob", u"Cy"}, -1};
        Host = CreateWindow(u"AccessibleHost", u"Host", StyleVisible, 0, 0, 200, 200,
                            WindowHandle::None, 0);
        List = CreateWindow(u"AccessibleList", u"", StyleChild | StyleVisible | StyleTabStop, 0, 0,
                            200, 200, Host, 0);
        // Exposed after the window exists, as the program does; ExposeAsList then drops any plain
        // interface Qt made for the new widget.
        ExposeAsList(List, FakeSource, u"Things", u"Nothing here");
    }
    void TearDown() override { DestroyWindow(Host); }

    // Assumes the list's record and widget exist, as SetUp made them.
    QWidget* ListWidget() const { return internal::Find(List)->Widget; }
    QAccessibleInterface* ListInterface() const {
        return QAccessible::queryAccessibleInterface(ListWidget());
    }
    std::vector<std::u16string> ChildNames() const {
        std::vector<std::u16string> names;
        QAccessibleInterface* list = ListInterface();
        for (int i = 0; i < list->childCount(); ++i)
            names.push_back(list->child(i)->text(QAccessible::Name).toStdU16String());
        return names;
    }

    WindowHandle Host = WindowHandle::None;
    WindowHandle List = WindowHandle::None;
};

TEST_F(AccessibilityTest, ListShowsOneNamedRowPerEntryWithItsState) {
    QAccessibleInterface* list = ListInterface();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->role(), QAccessible::List);
    EXPECT_EQ(list->text(QAccessible::Name), QStringLiteral("Things"));
    // While rows exist the description is empty; the empty hint shows only when there are none.
    EXPECT_EQ(list->text(QAccessible::Description), QString());
    EXPECT_EQ(ChildNames(), (std::vector<std::u16string>{u"Ann", u"Bob", u"Cy"}));

    // The selection is set after the list interface exists: each row's state is read from the
    // source when it is asked.
    Rows.Selected = 1;
    for (int i = 0; i < 3; ++i) {
        QAccessibleInterface* row = list->child(i);
        EXPECT_EQ(row->role(), QAccessible::ListItem) << i;
        EXPECT_EQ(row->parent(), list) << i;
        EXPECT_EQ(list->indexOfChild(row), i) << i;
        // Every row is selectable, whether selected or not.
        EXPECT_TRUE(row->state().selectable) << i;
        EXPECT_EQ(row->state().selected, i == 1) << i;
    }
    // A selection the list still holds past its rows (in a refill) reads as none.
    Rows.Selected = 5;
    EXPECT_FALSE(list->child(2)->state().selected);

    // With no rows the list has no children and its description turns to the empty hint.
    Rows = {};
    EXPECT_EQ(list->childCount(), 0);
    EXPECT_EQ(list->text(QAccessible::Description), QStringLiteral("Nothing here"));
}

// The events that tell changes need the accessibility bus, which the offscreen platform of the
// unit tests does not start: tests/accessibility_e2e.py listens for them on the real bus.

TEST_F(AccessibilityTest, ListIsTheTopLevelWindowsKeyboardStopAndTakesTheContextMenuKeys) {
    QWidget* host = internal::Find(Host)->Widget;
    // The host's focus proxy is the list, so focus given to the top-level window lands on the
    // list.
    EXPECT_EQ(host->focusProxy(), ListWidget());

    struct Case {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool asksForMenu;
    };
    // Menu and Shift+F10 ask for the menu; F10 alone and Shift+F10 with Ctrl added do not, so the
    // modifiers must match exactly.
    const Case cases[] = {
        {"Menu key", Qt::Key_Menu, Qt::NoModifier, true},
        {"Shift+F10", Qt::Key_F10, Qt::ShiftModifier, true},
        {"F10 alone", Qt::Key_F10, Qt::NoModifier, false},
        {"Ctrl+Shift+F10", Qt::Key_F10, Qt::ShiftModifier | Qt::ControlModifier, false},
    };
    for (const Case& c : cases) {
        // A new spy for each case, so each sees only the messages its own key press caused.
        MessageSpyGuard spy(List);
        QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers);
        QCoreApplication::sendEvent(ListWidget(), &press);
        // Pending events are run before the spy is read.
        PumpMessages();
        const auto menus = spy.Only(MsgContextMenu);
        ASSERT_EQ(menus.size(), c.asksForMenu ? 1u : 0u) << c.name;
        if (c.asksForMenu) {
            // A context menu asked for from the keyboard carries ContextMenuFromKeyboard in
            // lParam.
            EXPECT_EQ(menus[0].LParam, ContextMenuFromKeyboard) << c.name;
        }
    }
}

TEST(DialogLabelsTest, EveryFieldOnALabelsLineIsLabelledByIt) {
    // Labels after their fields, as in the editors' templates; two lists share one label.
    static constexpr DialogControl Controls[] = {
        {10, ControlKind::Edit, u"", 55, 20, 80, 12, StyleVisible | StyleTabStop},
        {11, ControlKind::DropDownList, u"", 55, 35, 25, 97, StyleVisible | StyleTabStop},
        {12, ControlKind::DropDownList, u"", 85, 35, 50, 97, StyleVisible | StyleTabStop},
        {-1, ControlKind::Label, u"Name:", 8, 22, 45, 8, StyleVisible | uint32_t{StyleLabelRight}},
        {-1, ControlKind::Label, u"Date:", 8, 37, 45, 8, StyleVisible | uint32_t{StyleLabelRight}},
        {-1, ControlKind::Label, u"Alone:", 8, 60, 45, 8, StyleVisible | uint32_t{StyleLabelRight}},
    };
    const DialogTemplate form{0, 0, 160, 100, u"Form", u"Tahoma", 8, StyleVisible, 0, Controls};
    std::vector<std::pair<int32_t, std::vector<QString>>> labelled;
    DialogDriverGuard driver([&labelled](WindowHandle dialog) {
        // Runs while the dialog is open, after the labels were given their fields.
        for (int32_t id : {10, 11, 12}) {
            QAccessibleInterface* field = QAccessible::queryAccessibleInterface(
                internal::Find(GetDialogItem(dialog, id))->Widget);
            std::vector<QString> labels;
            // The labels a field reports come from the buddy or the shared-label property set by
            // LabelFieldsOnTheirLines.
            for (const auto& [label, relation] : field->relations(QAccessible::Label))
                labels.push_back(label->text(QAccessible::Name));
            labelled.emplace_back(id, labels);
        }
        // Ended here, so RunDriver does not have to end it as abandoned.
        EndDialog(dialog, 1);
    });
    DialogBoxFromTemplate(form, WindowHandle::None, nullptr, 0);
    // The nearest drop-down gets Date: as its buddy, the second one through the shared label: both
    // report the same label.
    const std::vector<std::pair<int32_t, std::vector<QString>>> expected{
        {10, {QStringLiteral("Name:")}},
        {11, {QStringLiteral("Date:")}},
        {12, {QStringLiteral("Date:")}}};
    EXPECT_EQ(labelled, expected);
}

}  // namespace
}  // namespace fen::platform
