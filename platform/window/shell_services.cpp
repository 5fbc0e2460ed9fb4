/*
 * Carries out the shell services on the desktop. A menu bar is a row of Qt tool buttons laid over
 * the bottom of the owner's host widget, and it is recorded as a window of its own whose procedure
 * answers its menu and destroys that menu. Each button opens its popup of the menu through
 * TrackPopupMenu. A full-screen dialog is stretched to its owner's top-level window, and its
 * controls are moved so they stay centred. The activation, setting-change and dialog-message
 * services do nothing here.
 */
#include "platform/window/shell_services.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QToolButton>

#include "platform/language/language.h"
#include "platform/window/accessibility_internal.h"
#include "platform/window/menu.h"
#include "platform/window/resources.h"
#include "platform/window/window.h"
#include "platform/window/window_internal.h"

namespace fen::platform {

namespace {

using namespace internal;

intptr_t MenuBarProc(WindowHandle bar, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    // Finds the bar's extra record; a handle that is not a bar, or not a window at all, gets 0 for
    // every message.
    MenuBarRecord* record = PartOf<MenuBarRecord>(Find(bar));
    if (!record) return 0;
    switch (message) {
        case MsgMenuBarGetMenu:
            return static_cast<intptr_t>(record->Menu);
        case MsgDestroy: {
            const MenuHandle menu = record->Menu;
            // Cleared before the menu is destroyed, so from here on GetMenuBarMenu answers None
            // rather than a destroyed handle.
            record->Menu = MenuHandle::None;
            DestroyMenu(menu);
            return 0;
        }
        default:
            return DefaultWindowProc(bar, message, wParam, lParam);
    }
}

QWidget* BuildBar(WindowHandle bar, WindowHandle owner, const MenuBarTemplate& barTemplate,
                  MenuHandle menu, QWidget* host) {
    auto* widget = new QWidget(host);
    widget->setProperty("fenHandle", QVariant::fromValue<qulonglong>(static_cast<uintptr_t>(bar)));
    widget->setAutoFillBackground(true);
    auto* layout = new QHBoxLayout(widget);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    for (const MenuBarButton& button : barTemplate.Buttons) {
        auto* tool = new QToolButton(widget);
        tool->setText(ToQString(Translate("Menu", button.Text)));
        tool->setToolButtonStyle(Qt::ToolButtonTextOnly);
        MarkOpensMenu(*tool);
        const int32_t index = button.PopupIndex;
        // Built afresh at every opening, so that grey and check marks are current. The bar lies
        // at the bottom, so its popups open upwards.
        QObject::connect(tool, &QToolButton::clicked, tool, [tool, menu, index, owner] {
            const MenuHandle popup = GetSubMenu(menu, index);
            // A throwaway Qt menu filled with the same items, used only to learn the popup's
            // height.
            QMenu measure;
            FillQMenu(measure, popup, nullptr);
            QPoint at = tool->mapToGlobal(QPoint(0, -measure.sizeHint().height()));
            // If opening upwards would put the popup's top above the screen's edge (y below 0),
            // the popup opens under the button instead.
            if (at.y() < 0) at = tool->mapToGlobal(QPoint(0, tool->height()));
            // The button looks pressed for as long as the TrackPopupMenu call runs.
            tool->setDown(true);
            TrackPopupMenu(popup, TrackLeftAlign, at.x(), at.y(), owner);
            tool->setDown(false);
        });
        layout->addWidget(tool);
    }
    layout->addStretch(1);
    return widget;
}

}  // namespace

bool CreateMenuBar(MenuBarRequest& request) {
    // Cleared first, so every failure, and the empty bar too, leaves Bar as None.
    request.Bar = WindowHandle::None;
    // An empty bar builds nothing and succeeds exactly when the owner is a window.
    if (request.Flags & MenuBarEmpty) return IsWindow(request.Owner);
    EnsureApplication();
    const MenuBarTemplate* barTemplate = FindMenuBar(request.MenuBarId);
    WindowRecord* owner = Find(request.Owner);
    // An owner without a host widget, such as a child window, fails here.
    if (!barTemplate || !owner || !owner->Host) return false;
    const MenuHandle menu = LoadMenu(barTemplate->MenuId);
    if (menu == MenuHandle::None) return false;

    // The bar is a window of its own kind with the owner as its parent, so it is destroyed along
    // with the owner's children.
    WindowRecord& record = AddRecord(WindowKind::MenuBar);
    record.Proc = MenuBarProc;
    record.Parent = request.Owner;
    PartOf<MenuBarRecord>(record)->Menu = menu;
    // Looked up again rather than reusing the pointer from before AddRecord, which added to the
    // same store of records.
    owner = Find(request.Owner);
    HostWidget* host = owner->Host;
    QWidget* widget = BuildBar(record.Handle, request.Owner, *barTemplate, menu, host);
    record.Widget = widget;
    host->Bar = widget;
    // Over the owner's lower edge; start-up shortens the owner by the bar's height.
    const int height = widget->sizeHint().height();
    // The bar spans the full host width and sits flush with the host's bottom edge: for a
    // 480-pixel-high host and a 26-pixel bar it starts at y 454.
    widget->setGeometry(0, host->height() - height, host->width(), height);
    // Raised above the owner's widget, which fills the same host.
    widget->raise();
    widget->show();
    request.Bar = record.Handle;
    return true;
}

MenuHandle GetMenuBarMenu(WindowHandle bar) {
    const MenuBarRecord* record = PartOf<MenuBarRecord>(Find(bar));
    return record ? record->Menu : MenuHandle::None;
}

void HandleActivateMessage(WindowHandle /*window*/, uintptr_t /*wParam*/, intptr_t /*lParam*/,
                           ShellActivateInfo& /*info*/, uint32_t /*flags*/) {}

void HandleSettingChangeMessage(WindowHandle /*window*/, uintptr_t /*wParam*/, intptr_t /*lParam*/,
                                ShellActivateInfo& /*info*/) {}

void InitFullScreenDialog(WindowHandle dialog, uint32_t mask, uint32_t flags) {
    WindowRecord* record = Find(dialog);
    if (!record || record->Kind != WindowKind::Dialog || !record->Widget) return;
    // Acts only with the caption-OK bit in mask and FullScreenSize in flags; any other set-up
    // leaves the dialog as it is.
    if ((mask & FullScreenMaskFlags) == 0 || (flags & FullScreenSize) == 0) return;
    WindowRecord* owner = Find(PartOf<DialogRecord>(*record)->Owner);
    // The owner's top-level window supplies the size; a dialog whose owner is gone or has no
    // widget stays as it is.
    QWidget* screen = owner && owner->Widget ? owner->Widget->window() : nullptr;
    if (!screen) return;
    const int templateWidth = record->Widget->width();
    record->Widget->setGeometry(screen->geometry());
    // The template's layout stays centred in the wider window, as the About box's centred text
    // and icon are meant to be.
    const int shift = (record->Widget->width() - templateWidth) / 2;
    if (shift <= 0) return;
    for (WindowHandle child : ChildrenOf(dialog)) {
        WindowRecord* control = Find(child);
        if (control && control->Widget)
            control->Widget->move(control->Widget->pos() + QPoint(shift, 0));
    }
}

intptr_t DialogMessageService(WindowHandle /*dialog*/, uint32_t /*message*/, uintptr_t /*wParam*/,
                              intptr_t /*lParam*/) {
    return 0;
}

}  // namespace fen::platform
