#pragma once

#include <sqlite3.h>

#include <string>

#include "platform/settings/settings_store.h"
#include "platform/settings/store_inspection.h"

// Bringing a store of the earlier layout (a row per value, store_schema::RowPerValueVersion) up
// to date: each key's value rows become its packed values and the rows go. A key whose values
// would pass the length limit packed is refused by name before its values are all read, and
// the file is left as it was. detail receives a sentence for the user naming the file.
namespace fen::platform {

// In a transaction of its own, unless another process brought the file up to date while we
// waited for it; state receives what the file holds then. Reading a file of the earlier layout
// needs this too, so a file that cannot be written cannot be read until it can.
SettingsStatus UpdateRowPerValueFile(sqlite3* db, const std::string& path, StoreFileState& state,
                                     std::string& detail);

// Inside the write transaction under way, for a file another process made in the earlier
// layout while we waited for the lock.
SettingsStatus PackRowPerValueStore(sqlite3* db, const std::string& path, std::string& detail);

}  // namespace fen::platform
