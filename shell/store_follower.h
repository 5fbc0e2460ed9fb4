#pragma once

#include <cstdint>
#include <memory>

#include "platform/settings/settings_store_watch.h"

namespace fen {

class EntryStore;
class MainWindow;

// Keeps the main window showing what the settings store holds while other programs (the
// companion, a second copy's import, anything else) change it. Each tick of the window's timer
// asks the store whether anything was committed; only then is the store read again, and only
// when what it holds differs from the window's entries are they replaced. The sort mode, the
// selected entry (by key) and the scroll position stay as they were where the entries still
// exist.
class StoreFollower {
public:
    // entriesInUse: an editor, message box, menu or command below holds entries of the store;
    // the change is then taken up at the first tick after it ends.
    void OnTick(MainWindow& window, bool entriesInUse);

    // How many times the window's entries were replaced; the state report shows it.
    int32_t Reloads = 0;

private:
    void Replace(MainWindow& window, std::unique_ptr<EntryStore> fresh);

    platform::SettingsStoreWatch Watch;
    // The store may have changed between the start's loading and the watch's first look.
    bool Pending = true;
};

}  // namespace fen
