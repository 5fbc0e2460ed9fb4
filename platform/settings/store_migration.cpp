#include "platform/settings/store_migration.h"

#include <string>

#include "platform/settings/packed_values.h"
#include "platform/settings/store_schema.h"
#include "platform/settings/store_sqlite.h"
#include "platform/settings/value_batch.h"

namespace fen::platform {

using store_schema::PackedVersion;
using store_sqlite::BindBlob;
using store_sqlite::ColumnBytes;
using store_sqlite::LengthLimit;
using store_sqlite::StatusFromSqlite;

namespace {

// Each key's value rows, in the order of their primary key (key, then name as NOCASE orders
// it), become its packed values.
constexpr const char* RowValuesSql = "SELECT key, name, type, data FROM vals ORDER BY key, name";

// "HKEY_CURRENT_USER\Software\..." for the key with id, for messages; "" when it is gone.
std::string KeyPathOf(sqlite3* db, int64_t id) {
    std::string path;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT parent, name FROM keys WHERE id = ?1", -1, &statement,
                           nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement);
        return path;
    }
    // Bounded: a loop in the parents of a damaged file must not hang the caller.
    for (int depth = 0; depth < 512 && id != 0; ++depth) {
        sqlite3_reset(statement);
        sqlite3_bind_int64(statement, 1, id);
        if (sqlite3_step(statement) != SQLITE_ROW) break;
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
        const std::string part = name ? name : "";
        path = path.empty() ? part : part + "\\" + path;
        id = sqlite3_column_int64(statement, 0);
    }
    sqlite3_finalize(statement);
    return path;
}

std::string TooLargeSentence(sqlite3* db, int64_t keyId, uint64_t bytes) {
    return "the values of key " + KeyPathOf(db, keyId) + " add up to " + std::to_string(bytes) +
           " bytes, more than the " + std::to_string(LengthLimit(db)) +
           " the settings store takes in one key";
}

// Packs the value rows of a version 1 file into their keys and drops the rows, as one
// transaction: a failure anywhere leaves the file as it was. A key whose values would pass the
// length limit packed is refused with SQLITE_TOOBIG and named in problem, before its values
// are all read.
int PackValueRows(sqlite3* db, std::string& problem) {
    int code = sqlite3_exec(db, store_schema::AddPackedColumnSql, nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) return code;
    sqlite3_stmt* rows = nullptr;
    sqlite3_stmt* update = nullptr;
    code = sqlite3_prepare_v2(db, RowValuesSql, -1, &rows, nullptr);
    if (code == SQLITE_OK)
        code = sqlite3_prepare_v2(db, store_schema::WritePackedSql, -1, &update, nullptr);
    // One key's values, copied out of their rows before the next row replaces them.
    ValueBatch batch;
    std::string packed;
    int64_t current = 0;
    // Each value costs at most its name, its data and three numbers of five bytes each.
    uint64_t batchBytes = 0;
    const size_t limit = LengthLimit(db);
    auto tooLarge = [&]() {
        problem = TooLargeSentence(db, current, batchBytes);
        return SQLITE_TOOBIG;
    };
    auto flush = [&]() -> int {
        if (!PackedValues::Merge({}, batch.Views(), packed)) return tooLarge();
        batch.Clear();
        batchBytes = 0;
        if (packed.empty()) return SQLITE_OK;
        if (packed.size() > limit) {
            batchBytes = packed.size();
            return tooLarge();
        }
        sqlite3_reset(update);
        sqlite3_bind_int64(update, 1, current);
        const int bound = BindBlob(update, 2, packed.data(), packed.size());
        if (bound != SQLITE_OK) return bound;
        const int stepped = sqlite3_step(update);
        return stepped == SQLITE_DONE ? SQLITE_OK : stepped;
    };
    while (code == SQLITE_OK && (code = sqlite3_step(rows)) == SQLITE_ROW) {
        const int64_t key = sqlite3_column_int64(rows, 0);
        if (key != current) {
            code = flush();
            current = key;
            if (code != SQLITE_OK) break;
        }
        const SettingsValueView value{ColumnBytes(rows, 1),
                                      static_cast<uint32_t>(sqlite3_column_int64(rows, 2)),
                                      ColumnBytes(rows, 3)};
        batchBytes += value.Name.size() + value.Data.size() + 3;
        // Refused before the rest is read: a key of a gigabyte would otherwise be held twice.
        if (batchBytes > limit) {
            code = tooLarge();
            break;
        }
        batch.Add(value);
        code = SQLITE_OK;
    }
    if (code == SQLITE_DONE) code = flush();
    // A single value over the limit is refused by SQLite as it is read.
    if (code == SQLITE_TOOBIG && problem.empty()) {
        sqlite3_stmt* largest = nullptr;
        if (sqlite3_prepare_v2(db,
                               "SELECT key, length(data) + length(CAST(name AS BLOB)) FROM vals"
                               " ORDER BY 2 DESC LIMIT 1",
                               -1, &largest, nullptr) == SQLITE_OK &&
            sqlite3_step(largest) == SQLITE_ROW) {
            current = sqlite3_column_int64(largest, 0);
            batchBytes = static_cast<uint64_t>(sqlite3_column_int64(largest, 1));
            tooLarge();
        }
        sqlite3_finalize(largest);
    }
    sqlite3_finalize(rows);
    sqlite3_finalize(update);
    if (code != SQLITE_OK) return code;
    code = sqlite3_exec(db, store_schema::DropValueRowsSql, nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) return code;
    const std::string version = "PRAGMA user_version = " + std::to_string(PackedVersion);
    return sqlite3_exec(db, version.c_str(), nullptr, nullptr, nullptr);
}

SettingsStatus RefuseUpdate(const std::string& path, const std::string& why, SettingsStatus status,
                            std::string& detail) {
    detail = path +
             " is a settings store of an earlier version of Fennimore, which must be"
             " brought up to date before it can be used, and that failed (" +
             why + "); it was left untouched";
    return status;
}

}  // namespace

SettingsStatus UpdateRowPerValueFile(sqlite3* db, const std::string& path, StoreFileState& state,
                                     std::string& detail) {
    int code = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (code == SQLITE_OK) {
        const SettingsStatus inspected = InspectStoreFile(db, path, state, detail);
        if (inspected != SettingsStatus::Ok) {
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            return inspected;
        }
        std::string problem;
        if (state == StoreFileState::RowPerValue) code = PackValueRows(db, problem);
        if (code == SQLITE_OK) code = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        if (code == SQLITE_OK) {
            state = StoreFileState::Valid;
            return SettingsStatus::Ok;
        }
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        if (!problem.empty()) return RefuseUpdate(path, problem, SettingsStatus::TooLarge, detail);
    }
    const SettingsStatus status = StatusFromSqlite(code);
    return RefuseUpdate(path,
                        status == SettingsStatus::AccessDenied ? std::string("it cannot be written")
                                                               : sqlite3_errstr(code),
                        status == SettingsStatus::Ok ? SettingsStatus::Failed : status, detail);
}

SettingsStatus PackRowPerValueStore(sqlite3* db, const std::string& path, std::string& detail) {
    std::string problem;
    const int code = PackValueRows(db, problem);
    if (code == SQLITE_OK) return SettingsStatus::Ok;
    if (!problem.empty()) return RefuseUpdate(path, problem, SettingsStatus::TooLarge, detail);
    return StatusFromSqlite(code);
}

}  // namespace fen::platform
