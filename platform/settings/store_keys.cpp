/*
 * Maps the handles given to callers onto rows of the keys table, follows backslash-separated paths
 * below a key, and steps the read of a key's packed row. Keys() holds every open handle; FindKey
 * makes the current-user root's entry on first use, and AddKey numbers new handles from a counter.
 * ResolvePath asks the session's transaction cache first, for the whole path and then for each
 * name. It queries or inserts rows only on a miss. It records found, created and absent children,
 * so later calls in the same transaction skip that SQL.
 */
#include "platform/settings/store_keys.h"

#include <optional>

#include "formats/unicode_text.h"
#include "platform/settings/statement_scope.h"
#include "platform/settings/store_sqlite.h"
#include "platform/settings/transaction_cache.h"

namespace fen::platform::store_keys {

using formats::Utf16ToUtf8;
using store_session::Session;
using store_sqlite::BindText;
using store_sqlite::StatusFromSqlite;

namespace {

constexpr const char* ReadPackedSql = "SELECT packed FROM keys WHERE id = ?1";
constexpr const char* KeyExistsSql = "SELECT 1 FROM keys WHERE id = ?1";
constexpr const char* FindChildSql = "SELECT id FROM keys WHERE parent = ?1 AND name = ?2";
constexpr const char* InsertKeySql = "INSERT INTO keys(parent, name) VALUES(?1, ?2)";
// The same for a key that is most likely new: one that is there already is left as it is.
constexpr const char* InsertNewKeySql =
    "INSERT INTO keys(parent, name) VALUES(?1, ?2) ON CONFLICT(parent, name) DO NOTHING";

// Handles count up from 0x1000, one for each AddKey call, for as long as the program runs.
SettingsKey& NextHandle() {
    static SettingsKey next = 0x1000;
    return next;
}

// Splits on backslashes. An empty path gives no parts and succeeds, but an empty part or a part
// longer than SettingsMaxKeyName refuses the whole path. For example, u"A\\B" gives "A" and "B",
// while u"A\\" and u"\\A" fail on their empty part.
bool SplitPath(std::u16string_view path, std::vector<std::u16string_view>& parts) {
    parts.clear();
    if (path.empty()) return true;
    size_t start = 0;
    while (true) {
        const size_t end = path.find(u'\\', start);
        const std::u16string_view part = path.substr(
            start, end == std::u16string_view::npos ? path.size() - start : end - start);
        if (part.empty() || part.size() > SettingsMaxKeyName) return false;
        parts.push_back(part);
        if (end == std::u16string_view::npos) return true;
        start = end + 1;
    }
}

}  // namespace

std::unordered_map<SettingsKey, OpenKey>& Keys() {
    static std::unordered_map<SettingsKey, OpenKey> keys;
    return keys;
}

OpenKey* FindKey(SettingsKey key) {
    auto& keys = Keys();
    // The current-user root's entry is never made by AddKey: it appears on its first lookup,
    // writable.
    if (key == SettingsCurrentUser) {
        auto [it, inserted] = keys.try_emplace(key);
        if (inserted) it->second.Writable = true;
        return &it->second;
    }
    auto found = keys.find(key);
    return found == keys.end() ? nullptr : &found->second;
}

SettingsKey AddKey(int64_t keyId, bool writable) {
    SettingsKey handle = NextHandle()++;
    // The counter skips the root's own handle number if it reaches it, so no handle ever shares
    // the root's entry.
    if (handle == SettingsCurrentUser) handle = NextHandle()++;
    OpenKey& key = Keys()[handle];
    key.KeyId = keyId;
    key.Writable = writable;
    return handle;
}

bool NameToUtf8(std::u16string_view name, std::string& utf8) {
    // A name holding a NUL is refused before it is converted.
    if (name.find(u'\0') != std::u16string_view::npos) return false;
    return Utf16ToUtf8(name, utf8);
}

SettingsStatus ResolvePath(Session& session, int64_t keyId, std::u16string_view path, bool create,
                           int64_t& result) {
    // A whole path resolved earlier in this transaction is answered without SQL. Only paths of two
    // or more parts are stored this way, by the last step.
    if (const std::optional<int64_t> known = session.Cache.FindPath(keyId, path)) {
        result = *known;
        return SettingsStatus::Ok;
    }
    std::vector<std::u16string_view> parts;
    if (!SplitPath(path, parts)) return SettingsStatus::InvalidArgument;
    // Outside the Valid state the file is treated as holding only the root. The empty path below
    // the root resolves to it, and anything else is NotFound, even with create.
    if (session.State != StoreFileState::Valid) {
        if (!parts.empty() || keyId != RootKeyId) return SettingsStatus::NotFound;
        result = keyId;
        return SettingsStatus::Ok;
    }
    // An empty path names keyId itself. Its row is checked, since it may have been deleted through
    // another handle.
    if (parts.empty()) {
        sqlite3_stmt* exists = Statement(session, KeyExistsSql);
        if (!exists) return SettingsStatus::Failed;
        StatementScope scope(exists);
        sqlite3_bind_int64(exists, 1, keyId);
        const int code = sqlite3_step(exists);
        if (code == SQLITE_DONE) return SettingsStatus::NotFound;
        if (code != SQLITE_ROW) return StatusFromSqlite(code);
        result = keyId;
        return SettingsStatus::Ok;
    }
    int64_t current = keyId;
    std::string name;
    // Inserts name below current with sql; inserted tells whether a row was added, which
    // then becomes current.
    auto insertKey = [&](const char* sql, bool& inserted) {
        inserted = false;
        sqlite3_stmt* insert = Statement(session, sql);
        if (!insert) return SettingsStatus::Failed;
        StatementScope scope(insert);
        sqlite3_bind_int64(insert, 1, current);
        BindText(insert, 2, name);
        const int code = sqlite3_step(insert);
        // The parent's row is gone (deleted inside this transaction through another handle):
        // the foreign key refuses the child, and the key asked for cannot be found.
        if (sqlite3_extended_errcode(session.Db) == SQLITE_CONSTRAINT_FOREIGNKEY)
            return SettingsStatus::NotFound;
        if (code != SQLITE_DONE) return StatusFromSqlite(code);
        // With DO NOTHING, zero changes means the name is already there. inserted stays false, so
        // the caller goes on to look it up.
        if (sqlite3_changes(session.Db) == 0) return SettingsStatus::Ok;
        inserted = true;
        const int64_t parent = current;
        current = sqlite3_last_insert_rowid(session.Db);
        session.Cache.KeyCreated(current);
        session.Cache.RememberKey(parent, name, current);
        return SettingsStatus::Ok;
    };
    for (size_t at = 0; at < parts.size(); ++at) {
        if (!NameToUtf8(parts[at], name)) return SettingsStatus::InvalidArgument;
        const std::optional<int64_t> known = session.Cache.FindKey(current, name);
        // AbsentKey means an earlier lookup in this transaction found no such child, so the SELECT
        // is skipped and only the plain insert remains.
        const bool absent = known == TransactionCache::AbsentKey;
        if (known && !absent) {
            current = *known;
            continue;
        }
        bool inserted = false;
        // The last key of a path to create is most often new (an entry saved the first time):
        // it is inserted at once and looked up only when it turns out to be there.
        if (create && !absent && at + 1 == parts.size()) {
            const SettingsStatus status = insertKey(InsertNewKeySql, inserted);
            if (status != SettingsStatus::Ok) return status;
            if (inserted) continue;
        }
        if (!absent) {
            sqlite3_stmt* find = Statement(session, FindChildSql);
            if (!find) return SettingsStatus::Failed;
            StatementScope scope(find);
            sqlite3_bind_int64(find, 1, current);
            BindText(find, 2, name);
            const int code = sqlite3_step(find);
            if (code == SQLITE_ROW) {
                const int64_t parent = current;
                current = sqlite3_column_int64(find, 0);
                session.Cache.RememberKey(parent, name, current);
                continue;
            }
            if (code != SQLITE_DONE) return StatusFromSqlite(code);
            // The miss is remembered, so the same name below current is not queried again in this
            // transaction.
            session.Cache.RememberKey(current, name, TransactionCache::AbsentKey);
        }
        // Without create, the first missing part ends the walk, and result is left unset.
        if (!create) return SettingsStatus::NotFound;
        const SettingsStatus status = insertKey(InsertKeySql, inserted);
        if (status != SettingsStatus::Ok) return status;
    }
    result = current;
    // Single-part paths are already held name by name through RememberKey, so only longer ones are
    // stored whole.
    if (parts.size() > 1) session.Cache.RememberPath(keyId, path, current);
    return SettingsStatus::Ok;
}

// read is returned stepped but not reset and still bound. On error paths it is left the same way,
// so the caller's scope must cover every outcome.
SettingsStatus StepPackedRead(Session& session, int64_t keyId, sqlite3_stmt*& read) {
    read = Statement(session, ReadPackedSql);
    if (!read) return SettingsStatus::Failed;
    sqlite3_bind_int64(read, 1, keyId);
    const int code = sqlite3_step(read);
    if (code == SQLITE_DONE) return SettingsStatus::NotFound;
    return code == SQLITE_ROW ? SettingsStatus::Ok : StatusFromSqlite(code);
}

}  // namespace fen::platform::store_keys
