#pragma once

#include <cstdint>
#include <memory>

#include "data/entry_store.h"
#include "platform/settings/settings_store_watch.h"

namespace fen {

class MainWindow;

// Keeps the main window showing what the settings store holds while other programs (the
// companion, a second copy's import, anything else) change it. Each tick of the window's timer
// asks the store whether anything was committed; only then does it ask the store which entries
// were written or deleted since it last looked (the store's change counter), and only those
// rows are updated, added, removed and moved. An entry that the store holds as the window holds
// it (the window's own save) changes nothing. The sort mode, the selected entry and the rows in
// view stay as they were where the entries still exist. When the store was replaced, or too
// much changed at once, the store is read again whole.
class StoreFollower {
public:
    // entriesInUse: an editor, message box, menu or command below holds entries of the store;
    // the change is then taken up at the first tick after it ends.
    void OnTick(MainWindow& window, bool entriesInUse);

    // How many times the store was read whole, whether or not the read found anything the
    // window did not hold: that read is the cost the follower exists to avoid. The state
    // report shows it.
    int32_t Reloads = 0;
    // How many entries' changes were taken up one by one.
    int32_t EntriesFollowed = 0;

private:
    void Reload(MainWindow& window);
    void Replace(MainWindow& window, std::unique_ptr<EntryStore> fresh);
    void Apply(MainWindow& window, EntryStore::StoredChanges& changes);

    platform::SettingsStoreWatch Watch;
    // The store may have changed between the start's loading and the watch's first look.
    bool Pending = true;
};

}  // namespace fen
