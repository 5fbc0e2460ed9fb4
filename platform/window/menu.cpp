/*
 * Keeps the program's menus as plain data, each a list of items stored under a numbered handle,
 * and builds Qt menus from that data only when a menu is shown. Handles come from CreatePopupMenu
 * or LoadMenu; the item lists are then changed by command number, with searches that reach into
 * submenus. TrackPopupMenu fills a temporary QMenu through FillQMenu and runs it in a modal scope.
 * It then posts or returns the chosen command. All menus share one static state, which also holds
 * the chooser that tests can put in place of the user.
 */
#include "platform/window/menu.h"

#include <QAction>
#include <QMenu>
#include <functional>
#include <map>

#include "platform/language/language.h"
#include "platform/window/accessibility_internal.h"
#include "platform/window/overrides.h"
#include "platform/window/resources.h"
#include "platform/window/window.h"
#include "platform/window/window_internal.h"

namespace fen::platform {

namespace internal {

namespace {

// An item with a Sub handle opens that submenu, and its Command is never matched. A separator is
// marked by MenuSeparator in Flags and has no command of its own.
struct MenuItem {
    uint16_t Command = 0;
    std::u16string Text;
    uint32_t Flags = 0;
    MenuHandle Sub = MenuHandle::None;
    // Once checked or cleared by command, an item is one that can be checked, also while it is
    // clear: assistive technology reports it as a check item.
    bool Checkable = false;
};

// Menus maps handle values to their items. Next starts at 1 and only counts up, so a destroyed
// menu's handle is never given out again.
struct MenuState {
    std::map<uintptr_t, std::vector<MenuItem>> Menus;
    uintptr_t Next = 1;
#if FEN_TEST_SEAMS
    PopupMenuChooser Chooser;
#endif
};

MenuState& Menus() {
    static MenuState state;
    return state;
}

// Returns null for a handle that was never created or has already been destroyed, and every public
// function checks for that. The pointer stays valid only until that menu is erased.
std::vector<MenuItem>* ItemsOf(MenuHandle menu) {
    auto& menus = Menus().Menus;
    auto it = menus.find(static_cast<uintptr_t>(menu));
    return it == menus.end() ? nullptr : &it->second;
}

// Depth-first through the submenus, as a search by command number goes.
MenuItem* FindItem(MenuHandle menu, uint16_t command) {
    // A submenu handle whose menu is already gone ends the search down that branch, but the search
    // still goes on with the next item.
    std::vector<MenuItem>* items = ItemsOf(menu);
    if (!items) return nullptr;
    // When two items share a command, the first one reached depth-first is found. For example, a
    // command in the first popup is found before the same command in the second popup.
    for (MenuItem& item : *items) {
        if (item.Sub != MenuHandle::None) {
            if (MenuItem* found = FindItem(item.Sub, command)) return found;
            continue;
        }
        if ((item.Flags & MenuSeparator) == 0 && item.Command == command) return &item;
    }
    return nullptr;
}

void SetFlag(MenuItem& item, uint32_t bit, bool on) {
    item.Flags = on ? (item.Flags | bit) : (item.Flags & ~bit);
}

// The text of the item that opens the menu, which names it; empty for a menu of its own.
QString TitleOf(MenuHandle menu) {
    // Searches every menu in turn and names the menu after the first item found that opens it.
    for (const auto& [handle, items] : Menus().Menus) {
        for (const MenuItem& item : items) {
            if (item.Sub == menu) return ToQString(Translate("Menu", item.Text));
        }
    }
    return {};
}

}  // namespace

void FillQMenu(QMenu& target, MenuHandle menu, const std::function<void(uint16_t)>& chosen) {
    // Clearing first means that filling the same QMenu a second time replaces its actions instead
    // of adding to them.
    target.clear();
    std::vector<MenuItem>* items = ItemsOf(menu);
    if (!items) return;
    for (const MenuItem& item : *items) {
        if (item.Flags & MenuSeparator) {
            target.addSeparator();
            continue;
        }
        if (item.Sub != MenuHandle::None) {
            // The new submenu belongs to target, so it is deleted together with the popup. The
            // same chosen callback is passed down so that nested items report too.
            QMenu* sub = target.addMenu(ToQString(Translate("Menu", item.Text)));
            FillQMenu(*sub, item.Sub, chosen);
            continue;
        }
        // Menus are shown in the user's language: the items' texts are the English ones.
        QAction* action = target.addAction(ToQString(Translate("Menu", item.Text)));
        // TrackPopupMenu reads the command back from this data when exec returns an action.
        action->setData(item.Command);
        action->setEnabled((item.Flags & MenuGrayed) == 0);
        action->setCheckable((item.Flags & MenuChecked) != 0);
        // A clear item is drawn without a box, but read out as a check item.
        if (item.Checkable) MarkCheckable(*action);
        action->setChecked((item.Flags & MenuChecked) != 0);
        const uint16_t command = item.Command;
        // When chosen is empty, nothing is connected, and the caller reads the result from exec
        // instead. Because target is the context object, the connection ends when the menu is
        // destroyed.
        if (chosen)
            QObject::connect(action, &QAction::triggered, &target,
                             [chosen, command] { chosen(command); });
    }
}

}  // namespace internal

using namespace internal;

MenuHandle CreatePopupMenu() {
    MenuState& state = Menus();
    const uintptr_t value = state.Next++;
    // Inserts an empty item list so that ItemsOf finds the new handle before any item is added.
    state.Menus[value];
    return static_cast<MenuHandle>(value);
}

MenuHandle LoadMenu(int32_t resourceId) {
    const MenuTemplate* menuTemplate = FindMenu(resourceId);
    if (!menuTemplate) return MenuHandle::None;
    const MenuHandle root = CreatePopupMenu();
    // Each popup of the template becomes a new menu, hung under the root as an item with command
    // 0. GetSubMenu(root, i) then returns the i-th popup.
    for (const PopupTemplate& popup : menuTemplate->Popups) {
        const MenuHandle sub = CreatePopupMenu();
        for (const MenuItemTemplate& item : popup.Items)
            AppendMenuItem(sub, item.Flags, item.Command, item.Text);
        ItemsOf(root)->push_back(MenuItem{0, std::u16string(popup.Title), 0, sub});
    }
    return root;
}

bool AppendMenuItem(MenuHandle menu, uint32_t flags, uint16_t command, std::u16string_view text) {
    std::vector<MenuItem>* items = ItemsOf(menu);
    if (!items) return false;
    items->push_back(MenuItem{command, std::u16string(text), flags, MenuHandle::None});
    return true;
}

bool DestroyMenu(MenuHandle menu) {
    std::vector<MenuItem>* items = ItemsOf(menu);
    if (!items) return false;
    // The submenu handles are copied out before the erase, because erasing frees the vector being
    // read.
    std::vector<MenuHandle> subs;
    for (const MenuItem& item : *items) {
        if (item.Sub != MenuHandle::None) subs.push_back(item.Sub);
    }
    Menus().Menus.erase(static_cast<uintptr_t>(menu));
    for (MenuHandle sub : subs)
        DestroyMenu(sub);
    return true;
}

MenuHandle GetSubMenu(MenuHandle menu, int32_t index) {
    std::vector<MenuItem>* items = ItemsOf(menu);
    // A plain item at a valid index also yields None, since its Sub is None.
    if (!items || index < 0 || static_cast<size_t>(index) >= items->size()) return MenuHandle::None;
    return (*items)[static_cast<size_t>(index)].Sub;
}

bool EnableMenuItem(MenuHandle menu, uint16_t command, uint32_t flags) {
    MenuItem* item = FindItem(menu, command);
    if (!item) return false;
    SetFlag(*item, MenuGrayed, (flags & MenuGrayed) != 0);
    return true;
}

bool CheckMenuItem(MenuHandle menu, uint16_t command, uint32_t flags) {
    MenuItem* item = FindItem(menu, command);
    if (!item) return false;
    SetFlag(*item, MenuChecked, (flags & MenuChecked) != 0);
    // Checkable stays set after the check is cleared, so FillQMenu goes on marking the item.
    item->Checkable = true;
    return true;
}

int32_t GetMenuItemState(MenuHandle menu, uint16_t command) {
    MenuItem* item = FindItem(menu, command);
    return item ? static_cast<int32_t>(item->Flags) : -1;
}

std::vector<MenuItemView> GetMenuItems(MenuHandle menu) {
    std::vector<MenuItemView> views;
    if (std::vector<MenuItem>* items = ItemsOf(menu)) {
        for (const MenuItem& item : *items)
            views.push_back(MenuItemView{item.Command, item.Text, item.Flags});
    }
    return views;
}

int32_t TrackPopupMenu(MenuHandle menu, uint32_t flags, int32_t x, int32_t y, WindowHandle owner) {
    // A handle that does not exist, or is already destroyed, counts as a dismissed menu.
    if (!ItemsOf(menu)) return 0;
    EnsureApplication();
    uint16_t command = 0;
#if FEN_TEST_SEAMS
    if (const PopupMenuChooser chooser = Menus().Chooser) {
        command = chooser(PopupMenuRecord{owner, Point{x, y}, GetMenuItems(menu)});
        // A user cannot pick what the menu does not offer, nor a greyed item.
        const MenuItem* item = command != 0 ? FindItem(menu, command) : nullptr;
        if (!item || (item->Flags & MenuGrayed)) command = 0;
    } else
#endif
    {
        QMenu popup;
        FillQMenu(popup, menu, nullptr);
        popup.setTitle(TitleOf(menu));
        popup.setWindowTitle(popup.title());
        // The modal scope keeps the message loop from translating accelerators while exec runs its
        // own loop.
        const ModalScope modal;
        QAction* action = popup.exec(QPoint(x, y));
        if (action) command = static_cast<uint16_t>(action->data().toUInt());
    }
    // A command of 0 means the menu was dismissed, so an item whose command is 0 cannot be told
    // apart from closing the menu.
    if (command == 0) return 0;
    if (flags & TrackReturnCommand) return command;
    // Here the result is 1 whatever the command was. The command itself reaches owner later,
    // through the queue.
    PostMessage(owner, MsgCommand, MakeParam(command, 0), 0);
    return 1;
}

}  // namespace fen::platform

#if FEN_TEST_SEAMS
namespace fen::platform::internal {

// Tests assign a chooser through this reference. While a chooser is set, TrackPopupMenu shows no
// QMenu.
PopupMenuChooser& PopupMenuOverride() {
    return Menus().Chooser;
}

}  // namespace fen::platform::internal
#endif
