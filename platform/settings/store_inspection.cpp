#include "platform/settings/store_inspection.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <span>

#include "platform/settings/store_schema.h"
#include "platform/settings/store_sqlite.h"

namespace fen::platform {

using store_schema::ApartVersion;
using store_schema::ApplicationId;
using store_schema::PackedVersion;
using store_schema::RowPerValueVersion;
using store_sqlite::QueryInt;
using store_sqlite::StatusFromSqlite;

namespace {

// SQLite keeps its journal files beside the store, so a store whose folder we cannot write
// cannot be opened even when the file itself can be read; saying "cannot be read" then sends
// the user to the wrong place.
std::string AccessProblem(const std::string& path) {
    const std::string folder = std::filesystem::path(path).parent_path().string();
    if (access(path.c_str(), R_OK) == 0 && access(folder.c_str(), W_OK | X_OK) != 0) {
        return path + " can be read, but its folder " + folder + " cannot be written (" +
               std::strerror(errno) + "), and the settings store keeps its journal files there";
    }
    return path + " cannot be read: permission denied";
}

// The tables every operation uses, with the columns it reads; a file with our marks whose
// tables are gone or altered is damaged, not empty.
bool HasOurTables(sqlite3* db, int64_t version, std::string& problem) {
    using Tables = std::span<const char* const>;
    const Tables tables = version == ApartVersion    ? Tables(store_schema::ApartTablesSql)
                          : version == PackedVersion ? Tables(store_schema::PackedTablesSql)
                                                     : Tables(store_schema::RowPerValueTablesSql);
    for (const char* sql : tables) {
        sqlite3_stmt* statement = nullptr;
        const int code = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
        sqlite3_finalize(statement);
        if (code != SQLITE_OK) {
            problem = sqlite3_errmsg(db);
            return false;
        }
    }
    return true;
}

}  // namespace

SettingsStatus InspectStoreFile(sqlite3* db, const std::string& path, StoreFileState& state,
                                std::string& problem) {
    int64_t applicationId = 0;
    int64_t version = 0;
    int64_t objects = 0;
    int code = SQLITE_OK;
    if (!QueryInt(db, "PRAGMA application_id", applicationId, code) ||
        !QueryInt(db, "PRAGMA user_version", version, code) ||
        !QueryInt(db, "SELECT count(*) FROM sqlite_schema", objects, code)) {
        const SettingsStatus status = StatusFromSqlite(code);
        if (status == SettingsStatus::NotAStore) {
            problem = path + " is not a Fennimore settings store (" +
                      ((code & 0xFF) == SQLITE_CORRUPT ? "the database is damaged"
                                                       : "it is not a database file") +
                      "); it was left untouched";
        } else if (status == SettingsStatus::AccessDenied) {
            problem = AccessProblem(path);
        } else if (status == SettingsStatus::Busy) {
            problem = path + " is locked by another process";
        } else {
            problem = path + " cannot be read: " + sqlite3_errstr(code);
        }
        return status == SettingsStatus::Ok ? SettingsStatus::Failed : status;
    }
    if (applicationId == ApplicationId &&
        (version == ApartVersion || version == PackedVersion || version == RowPerValueVersion)) {
        std::string missing;
        if (!HasOurTables(db, version, missing)) {
            problem = path + " is a Fennimore settings store whose tables are damaged (" + missing +
                      "); it was left untouched";
            return SettingsStatus::NotAStore;
        }
        state = version == RowPerValueVersion ? StoreFileState::RowPerValue : StoreFileState::Valid;
        return SettingsStatus::Ok;
    }
    // A database with no tables and no marks holds nothing that could be lost.
    if (applicationId == 0 && version == 0 && objects == 0) {
        state = StoreFileState::Empty;
        return SettingsStatus::Ok;
    }
    if (applicationId == ApplicationId) {
        problem = path + " is a Fennimore settings store of another version (" +
                  std::to_string(version) + "); it was left untouched";
    } else {
        problem = path +
                  " is not a Fennimore settings store (a database of another program);"
                  " it was left untouched";
    }
    return SettingsStatus::NotAStore;
}

}  // namespace fen::platform
