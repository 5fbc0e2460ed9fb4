/*
 * Gives each child key of a path in the settings store a stable UUID and returns the children's
 * names with their identities. SubkeyIdentities checks the store and opens its own connection. It
 * walks the path with FindKey and reads the children with ReadChildren. Only when a child lacks an
 * identity does AddIdentities create the key_identities table if needed and insert new UUIDs in
 * one transaction; the children are then read again. Database and Statement release their SQLite
 * handles on every return path.
 */
#include "platform/settings/subkey_identities.h"

#include <sqlite3.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <optional>

#include "formats/unicode_text.h"

namespace fen::platform {

using formats::Utf16ToUtf8;

namespace {

// Another process's transaction may hold the file this long before this connection's write gives
// up as Busy.
constexpr int BusyTimeoutMs = 5000;
// The path walk starts from the key with id 1, so an empty path names that key.
constexpr int64_t RootKeyId = 1;

// The key column is the keys table's id, which AUTOINCREMENT never hands out twice.
constexpr const char* CreateTableSql =
    "CREATE TABLE IF NOT EXISTS key_identities("
    " key INTEGER PRIMARY KEY REFERENCES keys(id) ON DELETE CASCADE,"
    " identity TEXT NOT NULL UNIQUE)";
// A copy that deletes keys without foreign keys turned on leaves rows behind; they are
// dropped here so that the table does not grow.
constexpr const char* DropOrphansSql =
    "DELETE FROM key_identities WHERE key NOT IN (SELECT id FROM keys)";
constexpr const char* TableExistsSql =
    "SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = 'key_identities'";
constexpr const char* ChildSql = "SELECT id FROM keys WHERE parent = ?1 AND name = ?2";
// The NULL third column lets ReadChildren read both listings the same way when the identities
// table does not exist yet.
constexpr const char* ChildrenSql = "SELECT id, name, NULL FROM keys WHERE parent = ?1";
constexpr const char* ChildrenWithIdentitySql =
    "SELECT k.id, k.name, i.identity FROM keys k LEFT JOIN key_identities i ON i.key = k.id"
    " WHERE k.parent = ?1";
// OR IGNORE skips a key that already has an identity, for example one another process added
// between the first read and this transaction.
constexpr const char* InsertSql =
    "INSERT OR IGNORE INTO key_identities(key, identity) VALUES(?1, ?2)";

// Closes the connection on every return, including after a failed open, which can still leave a
// handle that must be closed.
class Database {
public:
    ~Database() { sqlite3_close_v2(Db); }
    sqlite3* Db = nullptr;
};

class Statement {
public:
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &Handle, nullptr); }
    ~Statement() { sqlite3_finalize(Handle); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    sqlite3_stmt* Handle = nullptr;
};

// A version 4 UUID from SQLite's generator, which is seeded by the operating system.
std::string NewUuid() {
    std::array<unsigned char, 16> bytes{};
    sqlite3_randomness(static_cast<int>(bytes.size()), bytes.data());
    // The high nibble of byte 6 becomes 4, the version, and the top two bits of byte 8 become 10,
    // the variant.
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);
    std::string text;
    for (size_t i = 0; i < bytes.size(); ++i) {
        // Dashes before bytes 4, 6, 8 and 10 give the 8-4-4-4-12 groups of hex digits, 36
        // characters in all.
        if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02x", bytes[i]);
        text += hex;
    }
    return text;
}

// The id of the key at path, nullopt when a key on the way is missing.
std::optional<int64_t> FindKey(sqlite3* db, std::u16string_view path, int& code) {
    int64_t id = RootKeyId;
    while (!path.empty()) {
        // For "a\\b", the first pass takes "a" and leaves "b". The last segment has no slash, so
        // npos takes the rest, the path becomes empty and the loop ends.
        const size_t slash = path.find(u'\\');
        std::string name;
        if (!Utf16ToUtf8(path.substr(0, slash), name)) {
            // Text that cannot be converted cannot name a stored key. SQLITE_DONE makes the caller
            // treat it as an absent key rather than an error.
            code = SQLITE_DONE;
            return std::nullopt;
        }
        path = slash == std::u16string_view::npos ? std::u16string_view() : path.substr(slash + 1);
        // Empty segments from doubled, leading or trailing backslashes are skipped, so
        // "\\a\\\\b\\" finds the same key as "a\\b".
        if (name.empty()) continue;
        Statement child(db, ChildSql);
        sqlite3_bind_int64(child.Handle, 1, id);
        sqlite3_bind_text(child.Handle, 2, name.c_str(), -1, SQLITE_TRANSIENT);
        code = sqlite3_step(child.Handle);
        // SQLITE_DONE here means the child does not exist. Any other code is an error the caller
        // reports.
        if (code != SQLITE_ROW) return std::nullopt;
        id = sqlite3_column_int64(child.Handle, 0);
    }
    code = SQLITE_OK;
    return id;
}

struct Child {
    int64_t Id = 0;
    std::string Name;
    std::optional<std::string> Identity;
};

int ReadChildren(sqlite3* db, int64_t parent, bool tableExists, std::vector<Child>& children) {
    children.clear();
    Statement list(db, tableExists ? ChildrenWithIdentitySql : ChildrenSql);
    sqlite3_bind_int64(list.Handle, 1, parent);
    int code = SQLITE_OK;
    while ((code = sqlite3_step(list.Handle)) == SQLITE_ROW) {
        Child child;
        child.Id = sqlite3_column_int64(list.Handle, 0);
        child.Name = reinterpret_cast<const char*>(sqlite3_column_text(list.Handle, 1));
        if (sqlite3_column_type(list.Handle, 2) != SQLITE_NULL)
            child.Identity = reinterpret_cast<const char*>(sqlite3_column_text(list.Handle, 2));
        children.push_back(std::move(child));
    }
    // Only SQLITE_DONE ends the listing cleanly. An error partway through returns its code, and
    // the rows read so far stay in children.
    return code == SQLITE_DONE ? SQLITE_OK : code;
}

// Gives every child without an identity a new one, in one transaction.
int AddIdentities(sqlite3* db, const std::vector<Child>& children) {
    // IMMEDIATE takes the write lock at once, so waiting on another writer happens here, under the
    // busy timeout, and not at the first insert.
    int code = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) return code;
    code = sqlite3_exec(db, CreateTableSql, nullptr, nullptr, nullptr);
    if (code == SQLITE_OK) code = sqlite3_exec(db, DropOrphansSql, nullptr, nullptr, nullptr);
    for (const Child& child : children) {
        if (code != SQLITE_OK) break;
        // Children read with an identity keep it; only those read without one get a new UUID.
        if (child.Identity) continue;
        Statement insert(db, InsertSql);
        sqlite3_bind_int64(insert.Handle, 1, child.Id);
        sqlite3_bind_text(insert.Handle, 2, NewUuid().c_str(), -1, SQLITE_TRANSIENT);
        code = sqlite3_step(insert.Handle);
        if (code == SQLITE_DONE) code = SQLITE_OK;
    }
    if (code == SQLITE_OK) code = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    // Any failure, a failed COMMIT included, rolls back, so either every missing identity is added
    // or none is.
    if (code != SQLITE_OK) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return code;
}

// Unlike StatusFromSqlite, every code other than busy, locked or access errors becomes Failed, a
// full disk included. In every case detail names the file.
SettingsStatus Failure(int code, const std::string& path, std::string& detail) {
    detail = path + ": the calendar identities could not be kept (" + sqlite3_errstr(code) + ")";
    switch (code & 0xFF) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return SettingsStatus::Busy;
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_CANTOPEN:
            return SettingsStatus::AccessDenied;
        default:
            return SettingsStatus::Failed;
    }
}

}  // namespace

SettingsStatus SubkeyIdentities(std::u16string_view path, std::vector<SubkeyIdentity>& identities,
                                std::string& detail) {
    identities.clear();
    // Only a store of ours, of this version, is touched.
    const SettingsStatus checked = CheckSettingsStore(detail);
    // With no store file there are no keys to identify, so the call succeeds with an empty list.
    if (checked == SettingsStatus::NotFound) return SettingsStatus::Ok;
    if (checked != SettingsStatus::Ok) return checked;

    const std::string file = SettingsStorePath();
    Database database;
    // Without the create flag, this separate connection opens only the file CheckSettingsStore has
    // just found.
    int code = sqlite3_open_v2(file.c_str(), &database.Db, SQLITE_OPEN_READWRITE, nullptr);
    if (code != SQLITE_OK) return Failure(code, file, detail);
    sqlite3_busy_timeout(database.Db, BusyTimeoutMs);
    // Lets ON DELETE CASCADE remove a key's identity along with the key on this connection.
    sqlite3_exec(database.Db, "PRAGMA foreign_keys = ON", nullptr, nullptr, nullptr);

    const std::optional<int64_t> key = FindKey(database.Db, path, code);
    // A missing key on the path, or a name that cannot be converted, gives an empty list with Ok.
    if (!key) return code == SQLITE_DONE ? SettingsStatus::Ok : Failure(code, file, detail);

    bool tableExists = false;
    {
        Statement exists(database.Db, TableExistsSql);
        // Without the table the joined listing would not prepare, so ReadChildren uses the listing
        // with NULL identities.
        tableExists = sqlite3_step(exists.Handle) == SQLITE_ROW;
    }
    std::vector<Child> children;
    code = ReadChildren(database.Db, *key, tableExists, children);
    if (code != SQLITE_OK) return Failure(code, file, detail);
    bool missing = false;
    for (const Child& child : children)
        missing = missing || !child.Identity;
    // A store whose entries all have identities is only read, so a read-only one still works.
    if (missing) {
        code = AddIdentities(database.Db, children);
        // The children are read again rather than keeping the UUIDs just made: an insert that was
        // ignored leaves the identity already stored, which the new read returns.
        if (code == SQLITE_OK) code = ReadChildren(database.Db, *key, true, children);
        if (code != SQLITE_OK) return Failure(code, file, detail);
    }
    for (Child& child : children) {
        // A child that still has no identity is left out of the result rather than returned with
        // an empty one.
        if (child.Identity)
            identities.emplace_back(std::move(child.Name), std::move(*child.Identity));
    }
    return SettingsStatus::Ok;
}

}  // namespace fen::platform
