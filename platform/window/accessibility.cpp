/*
 * Gives Qt's accessibility layer interfaces for the platform's own widgets and batches the
 * announcements of owner-drawn lists. A factory installed with Qt picks an interface from what the
 * object is and from marks set earlier: a checkable property on a menu action, a shared-label
 * property on a combo, an opens-menu property on a button, or a registered list for a window
 * widget. ExposeAsList and the marking functions set those marks and drop any plain interface Qt
 * has already cached, so the next query goes through the factory. Change notices are merged per
 * window in shared state and told once, from a zero-delay timer, to the list's interface.
 */
#include "platform/window/accessibility.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QTimer>
#include <algorithm>
#include <cassert>
#include <map>
#include <vector>

#include "platform/window/accessibility_internal.h"
#include "platform/window/check_item_accessible.h"
#include "platform/window/labelled_combo_accessible.h"
#include "platform/window/list_accessible.h"
#include "platform/window/menu_button_accessible.h"
#include "platform/window/window_internal.h"

namespace fen::platform {

namespace internal {

namespace {

// Dynamic properties set by the marking functions and LabelFieldsOnTheirLines and read back by
// InterfaceFor; a property never set reads as an invalid QVariant, whose toBool is false.
constexpr char OpensMenuProperty[] = "fenOpensMenu";
constexpr char CheckableProperty[] = "fenCheckable";
// A drop-down list's label when the label's buddy is another field of the line.
constexpr char SharedLabelProperty[] = "fenSharedLabel";

// What a list has to tell once the current burst of changes is over.
struct PendingNews {
    // Both flags are OR-ed over a burst: once any notice in it asks for one, it stays asked until
    // TellPending takes the entry.
    bool Rows = false;
    bool RepeatSelection = false;
};

// Lists holds what ExposeAsList registered per window; Pending holds at most one entry per window,
// and the presence of an entry also means its timer has already been started.
struct AccessibilityState {
    std::map<WindowHandle, ExposedList> Lists;
    std::map<WindowHandle, PendingNews> Pending;
};

// A function-local static made on first use, so the state exists whenever a caller first reaches
// it, whatever the order of static initialisation.
AccessibilityState& Shared() {
    static AccessibilityState state;
    return state;
}

// The factory Qt calls for objects without a cached interface; nullptr lets Qt use its own
// interface. The checkable action is tested before the widget test because a QAction is not a
// widget; an action outside a QMenu falls through and gets nullptr there. A window widget without
// a registered list, a combo without a shared label and a marked object of the wrong type all get
// nullptr too.
QAccessibleInterface* InterfaceFor(const QString& /*className*/, QObject* object) {
    if (auto* action = qobject_cast<QAction*>(object);
        action && action->property(CheckableProperty).toBool()) {
        if (auto* menu = qobject_cast<QMenu*>(action->parent()))
            return new CheckItemAccessible(action, menu);
    }
    if (!object || !object->isWidgetType()) return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    // A HostWidget is presented as a plain widget interface with the Window role.
    if (auto* host = dynamic_cast<HostWidget*>(widget))
        return new QAccessibleWidget(host, QAccessible::Window);
    if (auto* window = dynamic_cast<WindowWidget*>(widget)) {
        const ExposedList* list = ExposedListOf(window->Handle);
        return list ? new ListAccessible(window, window->Handle, *list) : nullptr;
    }
    if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        auto* label = qobject_cast<QLabel*>(combo->property(SharedLabelProperty).value<QObject*>());
        return label ? new LabelledComboAccessible(combo, label) : nullptr;
    }
    if (widget->property(OpensMenuProperty).toBool()) {
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            return new MenuButtonAccessible(button);
    }
    return nullptr;
}

// Asks Qt, which may call the factory, and keeps the answer only when it is a ListAccessible;
// nullptr for an unknown window, a record without a widget, or a widget served by some other
// interface.
ListAccessible* ListInterfaceOf(WindowHandle window) {
    WindowRecord* record = Find(window);
    if (!record || !record->Widget) return nullptr;
    return dynamic_cast<ListAccessible*>(QAccessible::queryAccessibleInterface(record->Widget));
}

// Qt makes a widget's interface at its first event, which may come before the widget is ours
// to describe; the plain one made then would stay in Qt's cache.
template <typename Ours>
void ForgetPlainInterface(QWidget& widget) {
    QAccessibleInterface* made = QAccessible::queryAccessibleInterface(&widget);
    // An interface already of type Ours is kept; any other one is removed from Qt's cache by its
    // unique id, so the next query calls the factory again.
    if (made && !dynamic_cast<Ours*>(made))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

void TellPending(WindowHandle window) {
    auto& pending = Shared().Pending;
    auto it = pending.find(window);
    if (it == pending.end()) return;
    // The entry is copied and erased before announcing, so a notice queued during Announce makes a
    // fresh entry with its own timer instead of being merged into the one being told and lost.
    const PendingNews news = it->second;
    pending.erase(it);
    // When the window is gone or no longer served by a ListAccessible, the news is dropped.
    if (ListAccessible* list = ListInterfaceOf(window))
        list->Announce(news.Rows, news.RepeatSelection);
}

// Nothing is asked of the list while no assistive technology listens.
void Queue(WindowHandle window, bool rows, bool repeatSelection) {
    if (!QAccessible::isActive() || !ExposedListOf(window)) return;
    WindowRecord* record = Find(window);
    if (!record || !record->Widget) return;
    // try_emplace makes an entry only for the first notice of a burst, and only then is fresh
    // true. Example: NotifyListRowsChanged and then NotifyListSelection in one handler leave one
    // entry with Rows true and RepeatSelection false, and one Announce(true, false).
    auto [it, fresh] = Shared().Pending.try_emplace(window);
    it->second.Rows = it->second.Rows || rows;
    it->second.RepeatSelection = it->second.RepeatSelection || repeatSelection;
    if (!fresh) return;
    // A zero-delay single shot runs once control is back in the event loop, after the current
    // burst; with record->Widget as context the call is not made if that widget is destroyed
    // first.
    QTimer::singleShot(0, record->Widget, [window] { TellPending(window); });
}

}  // namespace

void InstallAccessibility() {
    QAccessible::installFactory(InterfaceFor);
}

// Points into the shared map, so a later ExposeAsList for the same window changes what the pointer
// shows.
const ExposedList* ExposedListOf(WindowHandle window) {
    const auto& lists = Shared().Lists;
    auto it = lists.find(window);
    return it == lists.end() ? nullptr : &it->second;
}

void AnnounceFocus(WindowHandle window) {
    // Selection only, with the repeat flag, so the selected row is told again even when the
    // selection did not change.
    Queue(window, false, true);
}

// Only direct children are looked at, and labels that are empty or already have a buddy are left
// alone.
void LabelFieldsOnTheirLines(QWidget& dialog) {
    const QList<QWidget*> children = dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* child : children) {
        auto* label = qobject_cast<QLabel*>(child);
        if (!label || label->text().isEmpty() || label->buddy()) continue;
        const QRect line = label->geometry();
        std::vector<QWidget*> fields;
        for (QWidget* field : children) {
            if (!qobject_cast<QLineEdit*>(field) && !qobject_cast<QComboBox*>(field)) continue;
            const QRect place = field->geometry();
            // A field is on the label's line when its vertical span holds the label's centre.
            // Example: a label with top 40 and height 16 has bottom 55 and centre y 47; a field
            // spanning 38..57 holds it, one spanning 50..69 does not.
            const bool onTheLine =
                place.top() <= line.center().y() && line.center().y() <= place.bottom();
            // Only fields starting at or right of the label's right edge count, so a field left of
            // its label is never taken.
            if (onTheLine && place.left() >= line.right()) fields.push_back(field);
        }
        if (fields.empty()) continue;
        // Sorted by left edge, so the nearest field to the right becomes the label's buddy.
        std::sort(fields.begin(), fields.end(), [](QWidget* a, QWidget* b) {
            return a->geometry().left() < b->geometry().left();
        });
        label->setBuddy(fields.front());
        // Further fields on the line get the label only when they are drop-down lists, through the
        // shared-label property that InterfaceFor reads; a second edit field on the line is left
        // without it. The cached plain interface is dropped so the LabelledComboAccessible is made
        // at the next query.
        for (size_t i = 1; i < fields.size(); ++i) {
            if (!qobject_cast<QComboBox*>(fields[i])) continue;
            fields[i]->setProperty(SharedLabelProperty, QVariant::fromValue<QObject*>(label));
            ForgetPlainInterface<LabelledComboAccessible>(*fields[i]);
        }
    }
}

void MarkOpensMenu(QWidget& button) {
    button.setProperty(OpensMenuProperty, true);
    // Dropping a cached plain interface makes the mark take effect for a button Qt has already
    // described.
    ForgetPlainInterface<MenuButtonAccessible>(button);
}

QStringList WithOpeningActions(const QStringList& others) {
    return QStringList{QAccessibleActionInterface::showMenuAction(),
                       QAccessibleActionInterface::pressAction()} +
           others;
}

bool IsOpeningAction(const QString& actionName) {
    return actionName == QAccessibleActionInterface::showMenuAction() ||
           actionName == QAccessibleActionInterface::pressAction();
}

void MarkCheckable(QAction& action) {
    action.setProperty(CheckableProperty, true);
}

void DrawFocusFrame(QPainter& painter, const QRect& client) {
    // With fewer than 2 pixels in either direction there is no room for a frame and nothing is
    // drawn.
    if (client.width() < 2 || client.height() < 2) return;
    // Dots of black on white show on every row colour, the highlight included.
    const QRect frame = client.adjusted(0, 0, -1, -1);
    // Saved and restored so the pen and brush set here do not stay on the caller's painter.
    painter.save();
    painter.setBrush(Qt::NoBrush);
    // White first, then black dots over the same rectangle: the gaps between the dots show the
    // white.
    painter.setPen(QPen(Qt::white, 1, Qt::SolidLine));
    painter.drawRect(frame);
    painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
    painter.drawRect(frame);
    painter.restore();
}

}  // namespace internal

using namespace internal;

// The assert checks only in builds with assertions on. An unknown window or one without a widget
// is ignored; calling again for the same window replaces its source, name and hint.
void ExposeAsList(WindowHandle window, const AccessibleListSource& source, std::u16string_view name,
                  std::u16string_view emptyHint) {
    assert(source.RowCount && source.RowName && source.SelectedRow && source.RowRect &&
           "a list answers every question");
    WindowRecord* record = Find(window);
    if (!record || !record->Widget) return;
    Shared().Lists[window] = ExposedList{source, ToQString(name), ToQString(emptyHint)};
    // The widget may already have a plain interface from its first event; dropping it lets the
    // ListAccessible be made at the next query.
    ForgetPlainInterface<ListAccessible>(*record->Widget);
}

void NotifyListRowsChanged(WindowHandle window) {
    // Rows only: Announce gets Rows true, and a selection notice in the same burst adds nothing to
    // RepeatSelection.
    Queue(window, true, false);
}

void NotifyListSelection(WindowHandle window) {
    // Neither flag: the selection notice still makes an entry, so Announce is called, with both
    // false unless another notice in the burst set one.
    Queue(window, false, false);
}

void SetAccessibleName(WindowHandle window, std::u16string_view name) {
    WindowRecord* record = Find(window);
    if (!record || !record->Widget) return;
    record->Widget->setAccessibleName(ToQString(name));
}

}  // namespace fen::platform
