#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/window/handles.h"

namespace fen::platform {

// Item flags, bits of one word.
enum MenuItemFlag : uint32_t {
    MenuEnabled = 0x0000,
    MenuGrayed = 0x0001,
    MenuChecked = 0x0008,
    MenuSeparator = 0x0800,
};

// Menus as data (resources/ registers them by id, resources.h).
struct MenuItemTemplate {
    uint16_t Command = 0;  // 0 for a separator
    std::u16string_view Text;
    uint32_t Flags = MenuEnabled;
};

struct PopupTemplate {
    std::u16string_view Title;
    std::span<const MenuItemTemplate> Items;
};

// A menu: its popups in order. The tables must be static data.
struct MenuTemplate {
    std::span<const PopupTemplate> Popups;
};

// One drop-down button of a menu bar, opening one popup of the bar's menu.
struct MenuBarButton {
    uint16_t Command = 0;
    std::u16string_view Text;
    int32_t PopupIndex = 0;
};

struct MenuBarTemplate {
    int32_t MenuId = 0;  // the menu whose popups the buttons open
    std::span<const MenuBarButton> Buttons;
};

// Builds a menu (its popups as submenus) from a registered template; None when missing.
MenuHandle LoadMenu(int32_t resourceId);
MenuHandle CreatePopupMenu();
// flags: MenuItemFlag bits; a separator needs no command or text.
bool AppendMenuItem(MenuHandle menu, uint32_t flags, uint16_t command, std::u16string_view text);
// Destroys the menu with its submenus. Menus owned by a menu bar go with the bar.
bool DestroyMenu(MenuHandle menu);
// The popup at position index of a menu; None when there is none.
MenuHandle GetSubMenu(MenuHandle menu, int32_t index);

// Grey or check by command number, searching the submenus too. flags: MenuGrayed or
// MenuEnabled; MenuChecked or 0. Returns false when no item has the command.
bool EnableMenuItem(MenuHandle menu, uint16_t command, uint32_t flags);
bool CheckMenuItem(MenuHandle menu, uint16_t command, uint32_t flags);
// The item's MenuItemFlag bits; -1 when no item has the command. For tests and checks.
int32_t GetMenuItemState(MenuHandle menu, uint16_t command);

// Pop-up tracking flags.
enum TrackFlag : uint32_t {
    TrackLeftAlign = 0x0000,
    TrackReturnCommand = 0x0100,  // return the command instead of posting it
};

// Shows the menu at a screen point and waits for the user. The chosen item's command is posted
// to owner as MsgCommand (id, 0) unless TrackReturnCommand; returns non-zero when an item was
// chosen (the command with TrackReturnCommand), 0 when the menu was dismissed.
int32_t TrackPopupMenu(MenuHandle menu, uint32_t flags, int32_t x, int32_t y, WindowHandle owner);

// What a pop-up offered, as tests see it.
struct MenuItemView {
    uint16_t Command = 0;
    std::u16string Text;
    uint32_t Flags = 0;
};
std::vector<MenuItemView> GetMenuItems(MenuHandle menu);

}  // namespace fen::platform
