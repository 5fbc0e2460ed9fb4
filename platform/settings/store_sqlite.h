#pragma once

#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/settings/settings_store.h"

// The SQLite calls every part of the settings store makes the same way: result codes turned
// into statuses, values bound without a copy, blobs read as bytes. The small ones are inline:
// they run for every value of every entry saved or read.
namespace fen::platform::store_sqlite {

SettingsStatus StatusFromSqlite(int code);

// The first column of the first row of sql; code receives SQLite's result.
bool QueryInt(sqlite3* db, const char* sql, int64_t& value, int& code);

// The most bytes the connection takes in one value.
inline size_t LengthLimit(sqlite3* db) {
    return static_cast<size_t>(sqlite3_limit(db, SQLITE_LIMIT_LENGTH, -1));
}

// Bound without a copy: the text outlives the statement's use, which a StatementScope ends.
// A copy per bound value costs an allocation each, for every value of every entry saved.
inline void BindText(sqlite3_stmt* statement, int index, const std::string& text) {
    sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}

// SQLITE_TOOBIG when the blob passes the connection's length limit: left unbound, the column
// would then be NULL.
inline int BindBlob(sqlite3_stmt* statement, int index, const void* data, size_t byteCount) {
    if (byteCount > INT32_MAX) return SQLITE_TOOBIG;
    // A zero-length blob must still be stored as a blob, not as NULL.
    return sqlite3_bind_blob(statement, index, byteCount > 0 ? data : "",
                             static_cast<int>(byteCount), SQLITE_STATIC);
}

// The blob of a column as bytes; SQLite gives a null pointer for an empty one.
inline std::string_view ColumnBytes(sqlite3_stmt* statement, int column) {
    const auto* data = static_cast<const char*>(sqlite3_column_blob(statement, column));
    const auto size = static_cast<size_t>(sqlite3_column_bytes(statement, column));
    return {data ? data : "", size};
}

}  // namespace fen::platform::store_sqlite
