/*
 * Runs SQL on a store file through a fresh connection that is closed before returning, apart from
 * the program's own store objects. QueryStoreNumber opens read-only and yields -1 on any failure,
 * and RunStoreSql yields SQLite's error text or an empty string.
 */
#include "testing/store_sql.h"

#include <sqlite3.h>

namespace fen::platform {

int64_t QueryStoreNumber(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_stmt* statement = nullptr;
    // A column that really holds -1 looks the same as a failure.
    int64_t value = -1;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
        value = sqlite3_column_int64(statement, 0);
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return value;
}

std::string RunStoreSql(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    std::string problem;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK ||
        sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        // db is null only when the open could not allocate a handle at all.
        problem = db ? sqlite3_errmsg(db) : "out of memory";
    }
    sqlite3_close(db);
    return problem;
}

}  // namespace fen::platform
