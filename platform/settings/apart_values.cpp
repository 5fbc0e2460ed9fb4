/*
 * Keeps settings values in a table of their own, one row per key and name, through six SQLite
 * statements prepared on first use and kept for the object's lifetime. Prepared first releases any
 * read under way, then readies a statement with fresh bindings. Find and Start leave their
 * statement in Reading, so the returned views, which point into SQLite's row, stay valid. The next
 * call through Prepared, or Reset, resets that statement and ends those views. Values are bound
 * with SQLITE_STATIC, so bound text must outlive the step.
 */
#include "platform/settings/apart_values.h"

namespace fen::platform {

namespace {

// sqlite3_column_blob gives a null pointer for a NULL or empty column, and "" keeps the view's
// pointer valid. The view lasts only until the statement steps or resets.
std::string_view Column(sqlite3_stmt* statement, int column) {
    const auto* data = static_cast<const char*>(sqlite3_column_blob(statement, column));
    return {data ? data : "", static_cast<size_t>(sqlite3_column_bytes(statement, column))};
}

void BindView(sqlite3_stmt* statement, int index, std::string_view text, bool blob) {
    // An empty view may have a null data pointer, which SQLite would bind as NULL instead of an
    // empty value; "" avoids that.
    const char* data = text.empty() ? "" : text.data();
    if (blob) {
        sqlite3_bind_blob(statement, index, data, static_cast<int>(text.size()), SQLITE_STATIC);
    } else {
        sqlite3_bind_text(statement, index, data, static_cast<int>(text.size()), SQLITE_STATIC);
    }
}

}  // namespace

// sqlite3_finalize does nothing for a null pointer, so statements never prepared cost nothing
// here.
ApartValues::~ApartValues() {
    for (sqlite3_stmt* statement : {NamesStatement, FindStatement, WriteStatement, RemoveStatement,
                                    RemoveAllStatement, AllStatement})
        sqlite3_finalize(statement);
}

// Prepares each statement at most once, as persistent because it is reused. On failure the slot is
// cleared so the next call tries again, and callers return sqlite3_errcode.
sqlite3_stmt* ApartValues::Prepared(sqlite3_stmt*& statement, const char* sql) {
    Reset();
    if (!statement && sqlite3_prepare_v3(Db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement,
                                         nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement);
        statement = nullptr;
        return nullptr;
    }
    // Reset and cleared bindings drop any row or value left over from the statement's last use.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return statement;
}

void ApartValues::Reset() {
    if (!Reading) return;
    sqlite3_reset(Reading);
    Reading = nullptr;
}

int ApartValues::Names(int64_t key, std::vector<std::string>& names) {
    names.clear();
    sqlite3_stmt* statement =
        Prepared(NamesStatement, "SELECT name FROM apart_values WHERE key = ?1 ORDER BY name");
    if (!statement) return sqlite3_errcode(Db);
    sqlite3_bind_int64(statement, 1, key);
    int code = SQLITE_OK;
    // Each name is copied into the vector, because the view dies at the next step.
    while ((code = sqlite3_step(statement)) == SQLITE_ROW)
        names.emplace_back(Column(statement, 0));
    sqlite3_reset(statement);
    // A completed scan gives SQLITE_OK; an error stops the loop and is returned, with names
    // holding the rows read so far.
    return code == SQLITE_DONE ? SQLITE_OK : code;
}

int ApartValues::Find(int64_t key, std::string_view name, SettingsValueView& value) {
    sqlite3_stmt* statement = Prepared(
        FindStatement, "SELECT name, type, data FROM apart_values WHERE key = ?1 AND name = ?2");
    if (!statement) return sqlite3_errcode(Db);
    sqlite3_bind_int64(statement, 1, key);
    BindView(statement, 2, name, false);
    const int code = sqlite3_step(statement);
    if (code != SQLITE_ROW) {
        sqlite3_reset(statement);
        return code;
    }
    // The statement stays on its row and is recorded in Reading, so value's views stay valid until
    // the next call.
    Reading = statement;
    value = {Column(statement, 0), static_cast<uint32_t>(sqlite3_column_int64(statement, 1)),
             Column(statement, 2)};
    return SQLITE_ROW;
}

int ApartValues::Write(int64_t key, std::string_view name, uint32_t type, std::string_view data) {
    sqlite3_stmt* statement = Prepared(
        WriteStatement,
        "INSERT INTO apart_values(key, name, type, data) VALUES(?1, ?2, ?3, ?4)"
        " ON CONFLICT(key, name) DO UPDATE SET type = excluded.type, data = excluded.data");
    if (!statement) return sqlite3_errcode(Db);
    sqlite3_bind_int64(statement, 1, key);
    BindView(statement, 2, name, false);
    sqlite3_bind_int64(statement, 3, type);
    // Checked before binding, because the int cast below would overflow for data past INT32_MAX.
    if (data.size() > INT32_MAX) return SQLITE_TOOBIG;
    const int bound = sqlite3_bind_blob(statement, 4, data.empty() ? "" : data.data(),
                                        static_cast<int>(data.size()), SQLITE_STATIC);
    // A failed bind is returned without stepping; reset and clear run either way, so no pointer to
    // data is held after return.
    const int code = bound != SQLITE_OK ? bound : sqlite3_step(statement);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return code == SQLITE_DONE ? SQLITE_OK : code;
}

int ApartValues::Remove(int64_t key, std::string_view name, bool& removed) {
    removed = false;
    sqlite3_stmt* statement =
        Prepared(RemoveStatement, "DELETE FROM apart_values WHERE key = ?1 AND name = ?2");
    if (!statement) return sqlite3_errcode(Db);
    sqlite3_bind_int64(statement, 1, key);
    BindView(statement, 2, name, false);
    const int code = sqlite3_step(statement);
    sqlite3_reset(statement);
    // sqlite3_changes counts rows changed by the last statement on Db, so removed is true only
    // when a row was deleted.
    removed = code == SQLITE_DONE && sqlite3_changes(Db) > 0;
    return code == SQLITE_DONE ? SQLITE_OK : code;
}

int ApartValues::RemoveAll(int64_t key) {
    sqlite3_stmt* statement =
        Prepared(RemoveAllStatement, "DELETE FROM apart_values WHERE key = ?1");
    if (!statement) return sqlite3_errcode(Db);
    sqlite3_bind_int64(statement, 1, key);
    const int code = sqlite3_step(statement);
    sqlite3_reset(statement);
    return code == SQLITE_DONE ? SQLITE_OK : code;
}

int ApartValues::Start() {
    sqlite3_stmt* statement =
        Prepared(AllStatement, "SELECT key, name, type, data FROM apart_values ORDER BY key, name");
    if (!statement) return sqlite3_errcode(Db);
    // Start only readies the scan; Next steps it, and Reading marks it as the read under way.
    Reading = statement;
    return SQLITE_OK;
}

int ApartValues::Next(int64_t& key, SettingsValueView& value) {
    // Next works only while the scan Start began is still the read under way. Any call in between
    // goes through Prepared or Reset, clears Reading and makes Next give SQLITE_MISUSE.
    if (Reading != AllStatement || !AllStatement) return SQLITE_MISUSE;
    const int code = sqlite3_step(AllStatement);
    // SQLITE_DONE or an error ends the scan; the statement stays in Reading until Reset or another
    // call.
    if (code != SQLITE_ROW) return code;
    key = sqlite3_column_int64(AllStatement, 0);
    value = {Column(AllStatement, 1), static_cast<uint32_t>(sqlite3_column_int64(AllStatement, 2)),
             Column(AllStatement, 3)};
    return SQLITE_ROW;
}

}  // namespace fen::platform
