/*
 * Runs the main window of the reminders program through a window procedure that finds the
 * MainWindow object for a handle in a window map and passes it each message. Creation binds the
 * object to its handle, builds the menu bar and list view, starts a one-second timer and fills the
 * list from the store. Destruction removes the menu bar, posts quit and clears the map entry, and
 * the procedure then deletes the object. Each message that reaches an object is counted in
 * HandlerDepth, so the timer can tell when it runs inside another command. Menu commands and the
 * list's own messages lead into the same entry functions, and a state report is written after
 * creation and after each handled message that breaks out of the switch.
 */
#include "shell/main_window.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "base/wide_string.h"
#include "data/entry_rules.h"
#include "data/entry_store.h"
#include "data/occurrence_calendar.h"
#include "data/reminder_entry.h"
#include "list/list_messages.h"
#include "platform/desktop/process.h"
#include "platform/language/language.h"
#include "platform/window/dialog.h"
#include "platform/window/menu.h"
#include "platform/window/message_box.h"
#include "platform/window/messages.h"
#include "platform/window/window.h"
#include "resources/shell_resource_ids.h"
#include "shell/app_context.h"
#include "shell/entry_commands.h"
#include "shell/state_report.h"

namespace fen {

namespace {

using platform::WindowHandle;

// Id of the refresh timer set in OnCreate; with RefreshPeriodMs it ticks about once a second, so a
// change of day is noticed within about a second.
constexpr uintptr_t RefreshTimerId = 1971;
constexpr uint32_t RefreshPeriodMs = 1000;
using platform::MessageCaption;
constexpr char16_t HelpTarget[] = u"file:pxguide.htm#Main_Contents";
constexpr uint32_t AboutFullScreenFlags =
    platform::FullScreenCaptionOk | platform::FullScreenSize | platform::FullScreenInputPanelDown;

// How many messages the main window procedure is handling, one inside another. Above one at a
// timer tick, a command below the tick (an import waiting in its file dialog, say) may hold
// entries of the store.
int32_t HandlerDepth = 0;

// Raises HandlerDepth for the whole of one message in MainWindowProc and lowers it on every way
// out, including the early returns; copying is deleted so one scope cannot be undone twice.
struct HandlerDepthScope {
    HandlerDepthScope() { ++HandlerDepth; }
    ~HandlerDepthScope() { --HandlerDepth; }
    HandlerDepthScope(const HandlerDepthScope&) = delete;
    HandlerDepthScope& operator=(const HandlerDepthScope&) = delete;
};

// Dialog procedure of the About box: it sets the dialog up full screen on init and ends it on the
// caption OK command, returning 0 for every other message.
intptr_t AboutProc(WindowHandle dialog, uint32_t message, uintptr_t wParam, intptr_t /*lParam*/) {
    if (message == platform::MsgInitDialog) {
        platform::InitFullScreenDialog(dialog, platform::FullScreenMaskFlags, AboutFullScreenFlags);
        return 1;
    }
    if (message == platform::MsgCommand && platform::LowWord(wParam) == CommandCaptionOk) {
        platform::EndDialog(dialog, 1);
        return 1;
    }
    return 0;
}

// Says why the help page did not open and where it is, so that the user can open it by hand.
void ShowHelpFailure(WindowHandle window, const platform::HelpFailure& failure) {
    // The help callback captures only the handle, not the object, so a window that is already gone
    // shows nothing.
    if (!platform::IsWindow(window)) return;
    std::u16string_view pattern;
    switch (failure.Problem) {
        case platform::HelpProblem::PageNotFound:
            pattern =
                FEN_TR("Message", "The help page could not be found. It was looked for at:\n%1");
            break;
        case platform::HelpProblem::NoOpener:
            pattern = FEN_TR("Message",
                             "The help page could not be opened because xdg-open, which passes it "
                             "to the web browser, could not be started.\n\nThe page is at:\n%1");
            break;
        case platform::HelpProblem::NoBrowser:
            pattern = FEN_TR("Message",
                             "The help page could not be opened because no web browser was "
                             "found.\n\nThe page is at:\n%1");
            break;
        case platform::HelpProblem::OpenerFailed:
            pattern = FEN_TR("Message",
                             "The help page could not be opened: xdg-open ended with code "
                             "%2.\n\nThe page is at:\n%1");
            break;
    }
    // Only OpenerFailed names the code, and its code is a real one.
    const WideString code = WideString::FromNumber(std::max(failure.ExitCode, 0));
    const WideString text(
        platform::FillIn(platform::Translate("Message", pattern), {failure.Path, code.View()}));
    platform::MessageBox(window, text.View(), MessageCaption,
                         platform::MessageBoxOk | platform::MessageBoxIconExclamation);
}

}  // namespace

// The list takes the application's normal and bold fonts, so App() must be ready before a
// MainWindow is constructed.
MainWindow::MainWindow() : List(ListFonts{App().NormalFont, App().BoldFont}) {}

// Called from MsgCreate with the object that start-up passed. The map entry is set first so that
// later messages for this handle reach the object.
intptr_t MainWindow::OnCreate(WindowHandle window) {
    Window = window;
    MainWindowMap().Set(window, this);

    platform::MenuBarRequest bar{window, platform::MenuBarFromResource, MainMenuId};
    // If the bar cannot be created, MenuBar stays None and BarMenu gives no menu to the enable and
    // check calls.
    MenuBar = platform::CreateMenuBar(bar) ? bar.Bar : WindowHandle::None;
    ShellState = platform::ShellActivateInfo{12, 0, 0};

    // The list fills the client area at first, and MsgSize keeps it that size afterwards.
    ListWindow = List.Create(window, App().Instance, platform::GetClientRect(window));
    platform::SetTimer(window, RefreshTimerId, RefreshPeriodMs);
    // The day the entries were computed for, which is today unless midnight passed since.
    DayShown = App().DayLoaded;

    // The rows are cleared and then refilled from the store in store order.
    List.ClearRows();
    AddStoreRows(List, *App().Store);
    return 0;
}

// MainWindowProc deletes the object right after this and returns at once, so nothing after this
// point uses the object.
void MainWindow::OnDestroy() {
    platform::DestroyWindow(MenuBar);
    platform::PostQuitMessage(0);
    // The entry stays, as every entry of the map does; it just no longer leads to freed memory.
    MainWindowMap().Set(Window, nullptr);
}

// Asks the bar window for its menu, or gives None when there is no bar.
platform::MenuHandle MainWindow::BarMenu() const {
    if (MenuBar == WindowHandle::None) return platform::MenuHandle::None;
    return static_cast<platform::MenuHandle>(
        platform::SendMessage(MenuBar, platform::MsgMenuBarGetMenu, 0, 0));
}

void MainWindow::RepaintList() {
    // Invalidates the whole list with its background erased.
    platform::InvalidateRect(ListWindow, std::nullopt, true);
}

// Edit and Delete act on Selection, which OnSelectionChanged keeps up to date. Delete does nothing
// when Selection is null.
void MainWindow::OnCommand(uint32_t command) {
    switch (command) {
        case CommandNewBirthdayItem:
            NewBirthday(*this);
            return;
        case CommandNewOccasionItem:
            NewOccasion(*this);
            return;
        case CommandSortByPriority:
            List.SortByPriority();
            return;
        case CommandSortByName:
            List.SortByName();
            return;
        case CommandEditReminder:
            EditEntry(*this, Selection);
            return;
        case CommandDeleteReminder:
            Delete(Selection);
            return;
        case CommandImportFromContacts:
            ImportFromContacts(*this);
            return;
        case CommandHelpContents:
            // The failure callback captures only the window handle, never this object, so it can
            // run after the window is gone.
            platform::OpenHelpPage(HelpTarget,
                                   [window = Window](const platform::HelpFailure& failure) {
                                       ShowHelpFailure(window, failure);
                                   });
            return;
        case CommandHelpAbout:
            platform::DialogBox(AboutDialogId, Window, AboutProc, 0);
            return;
        default:
            // Ctrl+A (40003), Ctrl+Q (1) and the bar's own buttons are taken and do nothing.
            return;
    }
}

// Each tick first lets Follower act, telling it whether the tick is nested in another handler or a
// modal loop, where a command may hold store entries. Only a tick on a new day recomputes all
// entries, re-sorts the list and repaints it.
void MainWindow::OnTimer() {
    Follower.OnTick(*this, HandlerDepth > 1 || platform::InModalLoop());
    int32_t today = TodayDateKey();
    if (today == DayShown) return;
    DayShown = today;
    // Counts the recomputes caused by a change of day.
    ++TimerRecomputes;
    App().Store->RecomputeAll();
    List.Resort();
    RepaintList();
}

void MainWindow::OnSelectionChanged(ReminderEntry* entry) {
    Selection = entry;
    platform::MenuHandle menu = BarMenu();
    // Edit and Delete are grayed while nothing is selected and enabled otherwise.
    uint32_t state = entry ? platform::MenuEnabled : platform::MenuGrayed;
    platform::EnableMenuItem(menu, CommandDeleteReminder, state);
    platform::EnableMenuItem(menu, CommandEditReminder, state);
}

void MainWindow::OnSortModeChanged(bool byName) {
    platform::MenuHandle menu = BarMenu();
    constexpr uint32_t Checked = platform::MenuChecked;
    constexpr uint32_t Unchecked = 0;
    // Exactly one of the two sort items is checked at a time.
    platform::CheckMenuItem(menu, CommandSortByPriority, byName ? Unchecked : Checked);
    platform::CheckMenuItem(menu, CommandSortByName, byName ? Checked : Unchecked);
}

// Asks the user first. Any answer other than Yes clears the list selection and changes nothing. On
// Yes, the row leaves the list before the store is asked, and RemoveEntry runs only after
// DeleteEntry succeeds.
void MainWindow::Delete(ReminderEntry* entry) {
    if (!entry) return;
    // The question's pattern is translated before the name goes in.
    const DeleteQuestionParts question = DeleteQuestionOf(*entry);
    const WideString text(
        platform::FillIn(platform::Translate("Message", question.Pattern), {question.Name.View()}));
    int32_t answer =
        platform::MessageBox(Window, text.View(), MessageCaption, platform::MessageBoxYesNo);
    if (answer != platform::AnswerYes) {
        List.Select(-1);
        return;
    }
    EntryStore& store = *App().Store;
    List.RemoveRow(entry);
    if (!store.DeleteEntry(entry)) {
        // The store still holds the entry, so the list must show it again: a deletion that did
        // not happen is never shown as done.
        List.AddRow(entry);
        RepaintList();
        platform::MessageBox(Window,
                             FEN_TR("Message",
                                    "The reminder could not be deleted because the "
                                    "settings store could not be changed. It is still "
                                    "in the list."),
                             MessageCaption,
                             platform::MessageBoxOk | platform::MessageBoxIconExclamation);
        return;
    }
    store.RemoveEntry(entry);
    RepaintList();
}

// Collects the store's entries in index order and adds them in one AddRows call; an empty store
// adds an empty batch.
void AddStoreRows(ReminderListView& list, const EntryStore& store) {
    std::vector<ReminderEntry*> entries;
    entries.reserve(static_cast<size_t>(store.Count()));
    for (int32_t i = 0; i < store.Count(); ++i)
        entries.push_back(store.At(i));
    list.AddRows(entries);
}

intptr_t MainWindowProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    // Before OnCreate sets the map entry, and after OnDestroy clears it, Lookup gives null, so
    // those messages go to the default procedure.
    MainWindow* self = MainWindowMap().Lookup(window);
    if (message == platform::MsgCreate) {
        auto* created = reinterpret_cast<MainWindow*>(lParam);
        // A window of this class made by anyone but start-up has no object to serve it.
        if (!created) return -1;
        intptr_t result = created->OnCreate(window);
        // The first state report is written as soon as the window and its list exist.
        WriteStateReport(*created);
        return result;
    }
    if (!self) return platform::DefaultWindowProc(window, message, wParam, lParam);

    // Only messages that reach an object are counted; create and unmapped messages are not.
    const HandlerDepthScope depth;
    switch (message) {
        case platform::MsgDestroy:
            self->OnDestroy();
            // The procedure returns at once, so no report is written for a deleted object.
            delete self;
            return 0;
        case platform::MsgSize:
            // The low and high words of lParam are the new client width and height: for lParam
            // 0x01E00140 the list becomes 320 by 480 at the origin.
            self->List.MoveTo(0, 0, static_cast<int32_t>(platform::LowWord(lParam)),
                              static_cast<int32_t>(platform::HighWord(lParam)));
            return 0;
        case platform::MsgActivate:
            platform::HandleActivateMessage(window, wParam, lParam, self->ShellState, 0);
            return 0;
        case platform::MsgSettingChange:
            platform::HandleSettingChangeMessage(window, wParam, lParam, self->ShellState);
            return 0;
        case platform::MsgSetFocus:
        case platform::MsgKeyDown:
        case platform::MsgChar:
        case MsgResetView:
            // Focus, key, character and reset messages go to the list window; breaking rather than
            // returning lets the state report follow.
            platform::SendMessage(self->ListWindow, message, wParam, lParam);
            break;
        case platform::MsgCommand:
            self->OnCommand(platform::LowWord(wParam));
            break;
        case platform::MsgTimer:
            self->OnTimer();
            break;
        case MsgNewBirthday:
            NewBirthday(*self);
            break;
        case MsgNewOccasion:
            NewOccasion(*self);
            break;
        case MsgEditEntry:
            // The entry to edit is decoded from the message parameters, not taken from Selection.
            EditEntry(*self, EditEntryOf(wParam, lParam));
            break;
        case MsgDeleteEntry:
            self->Delete(DeleteEntryOf(wParam, lParam));
            break;
        case MsgImportContacts:
            ImportFromContacts(*self);
            break;
        case MsgSelectionChanged:
            self->OnSelectionChanged(SelectedEntryOf(wParam, lParam));
            break;
        case MsgSortModeChanged:
            self->OnSortModeChanged(SortedByNameOf(wParam, lParam));
            break;
        default:
            return platform::DefaultWindowProc(window, message, wParam, lParam);
    }
    // The window may have gone during a nested loop of the command.
    if (MainWindow* current = MainWindowMap().Lookup(window)) WriteStateReport(*current);
    return 0;
}

}  // namespace fen
