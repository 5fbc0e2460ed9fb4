#pragma once

#include <memory>

#include "data/entry_store.h"
#include "platform/window/handles.h"

namespace fen {

// What the whole process shares: the running module, the store with every entry, and the
// normal and bold list font. The one instance is built before main() and torn down after it.
class AppContext {
public:
    // Makes both fonts and loads the whole store. Runs before the platform is started, so it
    // only reads the settings store and only describes the fonts.
    AppContext();
    // Releases the store with its entries, then the normal and the bold font. Writes nothing.
    ~AppContext();
    AppContext(const AppContext&) = delete;
    AppContext& operator=(const AppContext&) = delete;

    // Zero until the main entry sets it.
    platform::InstanceHandle Instance = platform::InstanceHandle::None;
    std::unique_ptr<EntryStore> Store;
    platform::FontHandle NormalFont = platform::FontHandle::None;
    platform::FontHandle BoldFont = platform::FontHandle::None;
    // The DateKey of the day the store's entries were computed for, taken before loading: when
    // the date changes between loading and the main window's creation, the window's first
    // refresh then sees the change instead of showing the old day's counts until the next one.
    int32_t DayLoaded = 0;
    // Whether the store could be read at start; when not, start-up tells the user why.
    bool StoreLoaded = true;
};

// The one AppContext of the process.
AppContext& App();

// Marks each step of the process-wide teardown as it happens ("main-window map", "store",
// "normal font", "bold font"); a test observes their order at exit (shell/overrides.h).
void NoteTeardownStep(const char* step);

}  // namespace fen
