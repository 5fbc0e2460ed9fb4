/*
 * Maps SQLite result codes to the store's statuses and reads single integers. StatusFromSqlite
 * groups codes by their primary byte. QueryInt prepares, steps once and finalizes, and hands
 * SQLite's raw code back to the caller.
 */
#include "platform/settings/store_sqlite.h"

namespace fen::platform::store_sqlite {

SettingsStatus StatusFromSqlite(int code) {
    // An extended code keeps its primary code in the low byte: SQLITE_BUSY_SNAPSHOT, 517 or 0x205,
    // masks to 5, SQLITE_BUSY, and so gives Busy.
    switch (code & 0xFF) {
        case SQLITE_OK:
        case SQLITE_DONE:
        case SQLITE_ROW:
            return SettingsStatus::Ok;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return SettingsStatus::Busy;
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
            return SettingsStatus::NotAStore;
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_AUTH:
        case SQLITE_CANTOPEN:
            return SettingsStatus::AccessDenied;
        case SQLITE_TOOBIG:
            return SettingsStatus::TooLarge;
        case SQLITE_FULL:
            return SettingsStatus::DiskFull;
        default:
            return SettingsStatus::Failed;
    }
}

bool QueryInt(sqlite3* db, const char* sql, int64_t& value, int& code) {
    sqlite3_stmt* statement = nullptr;
    code = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (code == SQLITE_OK) {
        code = sqlite3_step(statement);
        if (code == SQLITE_ROW) value = sqlite3_column_int64(statement, 0);
    }
    sqlite3_finalize(statement);
    // Only a row counts: a query that returns none gives false with code SQLITE_DONE, and value
    // keeps what it held.
    return code == SQLITE_ROW;
}

}  // namespace fen::platform::store_sqlite
