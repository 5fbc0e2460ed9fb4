/*
 * Describes the main window's menu, menu bar, About box and accelerator table as constant tables,
 * and hands each to the platform under its number from shell_resource_ids.h. The menu is built
 * from four popups of item arrays. The menu bar's buttons name the same popups by position, and
 * the bar is registered under the menu's own number. The tables are constant, so registering them
 * once before any loader asks for them is enough.
 */
#include "resources/shell_resources.h"

#include "platform/language/language.h"
#include "platform/window/dialog.h"
#include "platform/window/menu.h"
#include "platform/window/resources.h"
#include "platform/window/window.h"
#include "resources/bitmap_resources.h"
#include "resources/shell_resource_ids.h"

namespace fen {

namespace {

using platform::AcceleratorEntry;
using platform::ControlKind;
using platform::DialogControl;
using platform::DialogTemplate;
using platform::MenuBarButton;
using platform::MenuBarTemplate;
using platform::MenuItemTemplate;
using platform::MenuTemplate;
using platform::PopupTemplate;

// Nothing is greyed or checked here: the main window sets both from the list's reports.
constexpr MenuItemTemplate NewItems[] = {
    {CommandNewBirthdayItem, FEN_TR("Menu", "Birthday")},
    {CommandNewOccasionItem, FEN_TR("Menu", "Occasion")},
};
constexpr MenuItemTemplate SortItems[] = {
    {CommandSortByPriority, FEN_TR("Menu", "By Priority")},
    {CommandSortByName, FEN_TR("Menu", "By Name")},
};
// The entry with command 0, empty text and platform::MenuSeparator draws the line that sets the
// import apart from the two entry commands.
constexpr MenuItemTemplate ToolsItems[] = {
    {CommandEditReminder, FEN_TR("Menu", "Edit reminder")},
    {CommandDeleteReminder, FEN_TR("Menu", "Delete reminder")},
    {0, u"", platform::MenuSeparator},
    {CommandImportFromContacts, FEN_TR("Menu", "Import from contacts")},
};
constexpr MenuItemTemplate HelpItems[] = {
    {CommandHelpContents, FEN_TR("Menu", "Contents")},
    {CommandHelpAbout, FEN_TR("Menu", "About")},
};
constexpr PopupTemplate MainPopups[] = {
    {FEN_TR("Menu", "New"), NewItems},
    {FEN_TR("Menu", "Sort"), SortItems},
    {FEN_TR("Menu", "Tools"), ToolsItems},
    {FEN_TR("Menu", "Help"), HelpItems},
};
constexpr MenuTemplate MainMenu{MainPopups};

// The last field of each button is the position in MainPopups of the popup with the same label,
// New 0 through Help 3, so the two arrays must be reordered together.
constexpr MenuBarButton MainBarButtons[] = {
    {CommandNewMenuButton, FEN_TR("Menu", "New"), 0},
    {CommandSortMenuButton, FEN_TR("Menu", "Sort"), 1},
    {CommandToolsMenuButton, FEN_TR("Menu", "Tools"), 2},
    {CommandHelpMenuButton, FEN_TR("Menu", "Help"), 3},
};
constexpr MenuBarTemplate MainMenuBar{MainMenuId, MainBarButtons};

// The label starts at 0 and spans the dialog's full width of 157, so centring its text centres it
// in the box; the 20 by 20 icon at x 64 sits near the middle as well.
constexpr DialogControl AboutControls[] = {
    {-1, ControlKind::Icon, u"", 64, 18, 20, 20, platform::StyleChild | platform::StyleVisible,
     ProgramIcon},
    {-1, ControlKind::Label, u"Fennimore V1.2", 0, 42, 157, 8,
     platform::StyleChild | platform::StyleVisible | platform::StyleLabelCenter},
};
constexpr DialogTemplate AboutDialog{
    0,
    0,
    157,
    158,
    FEN_TR("Dialog", "About Fennimore"),
    u"Tahoma",
    8,
    platform::StylePopup | platform::StyleCaption,
    platform::DialogExStyleCaptionOk,
    AboutControls,
};

// Both keys are taken so that they do nothing else; the main window ignores their commands.
constexpr AcceleratorEntry MainAccelerators[] = {
    {platform::AcceleratorVirtualKey | platform::AcceleratorControl, 'A', CommandSelectAll},
    {platform::AcceleratorVirtualKey | platform::AcceleratorControl, 'Q', CommandCaptionOk},
};

}  // namespace

void RegisterShellResources() {
    platform::RegisterMenu(MainMenuId, MainMenu);
    platform::RegisterMenuBar(MainMenuId, MainMenuBar);
    platform::RegisterDialogTemplate(AboutDialogId, AboutDialog);
    platform::RegisterAccelerators(MainAcceleratorsId, MainAccelerators);
}

}  // namespace fen
