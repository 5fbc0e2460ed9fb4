#pragma once

#include <cstdint>

#include "base/handle_map.h"
#include "list/reminder_list_view.h"
#include "platform/window/handles.h"
#include "platform/window/shell_services.h"
#include "shell/store_follower.h"

namespace fen {

class EntryStore;
class ReminderEntry;

// The program's one top-level window: the menu bar, the list over the whole client area, and
// the place where every command of the user ends up.
class MainWindow {
public:
    // Constructs the list with the application's fonts; no window exists yet.
    MainWindow();
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    // Builds the menu bar, the list, the timer, and fills the list from the store.
    intptr_t OnCreate(platform::WindowHandle window);
    // The window is going; the caller frees the object afterwards.
    void OnDestroy();
    void OnCommand(uint32_t command);
    void OnTimer();
    void OnSelectionChanged(ReminderEntry* entry);
    void OnSortModeChanged(bool byName);
    void Delete(ReminderEntry* entry);
    // The list repainted as a whole, background included.
    void RepaintList();
    // The menu bar's menu; none without a bar.
    platform::MenuHandle BarMenu() const;

    platform::WindowHandle Window = platform::WindowHandle::None;
    platform::WindowHandle MenuBar = platform::WindowHandle::None;
    platform::WindowHandle ListWindow = platform::WindowHandle::None;
    platform::ShellActivateInfo ShellState;
    ReminderListView List;
    int32_t DayShown = 0;
    // How many date changes the timer has recomputed the list for; the state report shows it,
    // so that a long run can tell one recompute per new date from two or none.
    int32_t TimerRecomputes = 0;
    // Only a reference: the store owns every entry.
    ReminderEntry* Selection = nullptr;
    // Takes up what other programs change in the settings store, on the timer's tick.
    StoreFollower Follower;
};

constexpr char16_t MainWindowClassName[] = u"PLXMAIN01T";
constexpr char16_t MainWindowTitle[] = u"Reminders";

intptr_t MainWindowProc(platform::WindowHandle window, uint32_t message, uintptr_t wParam,
                        intptr_t lParam);

// Adds every entry of the store to the list, in the store's order.
void AddStoreRows(ReminderListView& list, const EntryStore& store);

// Window handle to the MainWindow that serves it.
HandleMap<platform::WindowHandle, MainWindow>& MainWindowMap();

}  // namespace fen
