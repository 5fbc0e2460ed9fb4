#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/settings/settings_store.h"
#include "platform/settings/store_session.h"

// The keys as the callers hold them: the handles given out and the key ids they stand for,
// paths followed (and created) below a key, and the read of a key's packed row.
namespace fen::platform::store_keys {

// The current-user root's row.
inline constexpr int64_t RootKeyId = 1;

// A handle given out: the key it stands for, and the names of its subkeys as last enumerated.
struct OpenKey {
    int64_t KeyId = RootKeyId;
    bool Writable = false;
    std::vector<std::u16string> Subkeys;
};

// Every handle given out and not closed yet, with the current-user root's once it was used.
std::unordered_map<SettingsKey, OpenKey>& Keys();
// The key behind a handle; nullptr for a handle that is not open.
OpenKey* FindKey(SettingsKey key);
// A new handle for the key with keyId.
SettingsKey AddKey(int64_t keyId, bool writable);

// Names travel as UTF-8 in the database, where the NOCASE collation compares them without
// regard to ASCII case only; a name that cannot be written so is refused rather than stored
// altered.
bool NameToUtf8(std::u16string_view name, std::string& utf8);

// Follows path below keyId. With create, missing keys are inserted (inside a transaction).
SettingsStatus ResolvePath(store_session::Session& session, int64_t keyId, std::u16string_view path,
                           bool create, int64_t& result);

// Steps the read of a key's packed values: on Ok they are ColumnBytes(read, 0) until read is
// reset, which the caller's StatementScope does. A key that is gone is NotFound.
SettingsStatus StepPackedRead(store_session::Session& session, int64_t keyId, sqlite3_stmt*& read);

}  // namespace fen::platform::store_keys
