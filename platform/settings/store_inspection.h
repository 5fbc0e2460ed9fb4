#pragma once

#include <sqlite3.h>

#include <string>

#include "platform/settings/settings_store.h"

namespace fen::platform {

// What the file at the store's path holds, as the store sees it.
enum class StoreFileState {
    Missing,      // no file yet
    Empty,        // a database with no tables and no marks: nothing in it could be lost
    Valid,        // a store of a version this program reads and writes
    RowPerValue,  // a store of the earlier layout, brought up to date when opened
};

// Reads the header fields that say whose file this is, and whether our tables are there.
// Reads only; a file of another program or a damaged one is never touched, and problem
// receives a sentence for the user naming the file.
SettingsStatus InspectStoreFile(sqlite3* db, const std::string& path, StoreFileState& state,
                                std::string& problem);

}  // namespace fen::platform
