#pragma once

#include <cstdint>

namespace fen {

// Resource numbers of the main window's menu, menu bar, About box and accelerators.
enum ShellResourceId : int32_t {
    MainMenuId = 102,  // the menu and the menu bar share the number
    AboutDialogId = 103,
    MainAcceleratorsId = 3,
};

// Command numbers of menu 102, the menu-bar buttons and the accelerators.
enum MainCommand : uint16_t {
    CommandCaptionOk = 1,  // also what Ctrl+Q gives
    CommandNewMenuButton = 40001,
    CommandSelectAll = 40003,  // Ctrl+A
    CommandNewBirthdayItem = 40005,
    CommandNewOccasionItem = 40006,
    CommandSortMenuButton = 40007,
    CommandSortByPriority = 40010,
    CommandSortByName = 40011,
    CommandHelpMenuButton = 40012,
    CommandHelpContents = 40015,
    CommandHelpAbout = 40016,
    CommandToolsMenuButton = 40017,
    CommandEditReminder = 1002,
    CommandDeleteReminder = 1003,
    CommandImportFromContacts = 1004,
};

}  // namespace fen
