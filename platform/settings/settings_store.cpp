#include "platform/settings/settings_store.h"

#include <fcntl.h>
#include <pwd.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <mutex>
#include <system_error>
#include <unordered_map>

#include "formats/unicode_text.h"
#include "platform/settings/overrides.h"
#include "platform/settings/packed_values.h"

namespace fen::platform {

using formats::Utf16ToUtf8;
using formats::Utf8ToUtf16;

namespace {

// "FENN" in the SQLite header marks a file as ours; user_version is the schema's version.
constexpr int32_t ApplicationId = 0x46454E4E;
constexpr int32_t SchemaVersion = 3;
// Version 1 kept a row per value, version 2 had no change counter; their files are brought up
// to date when opened (BringUpToDate).
constexpr int32_t RowPerValueVersion = 1;
constexpr int32_t PackedVersion = 2;
constexpr int64_t RootKeyId = 1;
// Key ids start at 1: this one marks a key known not to exist.
constexpr int64_t AbsentKey = 0;
// Long enough to ride out another process's save or import, short enough that a stuck store
// turns into a reported failure instead of a frozen window.
constexpr int BusyTimeoutMs = 5000;

constexpr uint32_t AccessSetValue = 0x2;
constexpr uint32_t AccessCreateSubKey = 0x4;

// A key's values live packed in its own row (PackedValues), so that reading many keys with
// their values costs one row each: stepping a row is most of the cost of reading the store.
constexpr const char* CreateSchemaSql =
    "CREATE TABLE keys(id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " parent INTEGER REFERENCES keys(id) ON DELETE CASCADE,"
    " name TEXT NOT NULL COLLATE NOCASE, packed BLOB NOT NULL DEFAULT x'');"
    "CREATE UNIQUE INDEX keys_by_parent ON keys(parent, name);"
    "INSERT INTO keys(id, parent, name)"
    " VALUES(1, NULL, 'HKEY_CURRENT_USER');";

// The change counter. Every key added, written or deleted takes the counter's next number in
// the same transaction as the write, by triggers, so that every writer of the file keeps it:
// a reader that holds what the store held at number N asks only for the keys changed since N
// (ChangedSubkeysSql). A deleted key leaves its name and number in deleted_keys. A new file
// gets it right after CreateSchemaSql, an older file when it is brought up to date: one text.
constexpr const char* AddChangeCounterSql =
    "ALTER TABLE keys ADD COLUMN changed INTEGER NOT NULL DEFAULT 0;"
    "CREATE INDEX keys_by_change ON keys(changed);"
    "CREATE TABLE change_counter(value INTEGER NOT NULL);"
    "INSERT INTO change_counter VALUES(0);"
    "CREATE TABLE deleted_keys(id INTEGER PRIMARY KEY, parent INTEGER,"
    " name TEXT NOT NULL COLLATE NOCASE, changed INTEGER NOT NULL);"
    "CREATE INDEX deleted_keys_by_change ON deleted_keys(changed);"
    "CREATE TRIGGER key_added AFTER INSERT ON keys BEGIN"
    " UPDATE change_counter SET value = value + 1;"
    " UPDATE keys SET changed = (SELECT value FROM change_counter) WHERE id = NEW.id; END;"
    "CREATE TRIGGER key_written AFTER UPDATE OF parent, name, packed ON keys BEGIN"
    " UPDATE change_counter SET value = value + 1;"
    " UPDATE keys SET changed = (SELECT value FROM change_counter) WHERE id = NEW.id; END;"
    "CREATE TRIGGER key_deleted AFTER DELETE ON keys BEGIN"
    " UPDATE change_counter SET value = value + 1;"
    " INSERT OR REPLACE INTO deleted_keys"
    " VALUES(OLD.id, OLD.parent, OLD.name, (SELECT value FROM change_counter)); END;";
constexpr const char* ChangeCounterSql = "SELECT value FROM change_counter";
// The direct subkeys of ?1 written since number ?2, in the order written, with their values;
// then those deleted since then whose name no key under ?1 holds now.
constexpr const char* ChangedSubkeysSql =
    "SELECT name, packed FROM keys WHERE changed > ?2 AND parent = ?1 AND id > ?1"
    " ORDER BY changed";
constexpr const char* DeletedSubkeysSql =
    "SELECT d.name FROM deleted_keys d WHERE d.changed > ?2 AND d.parent = ?1"
    " AND NOT EXISTS (SELECT 1 FROM keys k WHERE k.parent = ?1 AND k.name = d.name)"
    " ORDER BY d.changed";

constexpr const char* FindChildSql = "SELECT id FROM keys WHERE parent = ?1 AND name = ?2";
constexpr const char* InsertKeySql = "INSERT INTO keys(parent, name) VALUES(?1, ?2)";
// The same for a key that is most likely new: one that is there already is left as it is.
constexpr const char* InsertNewKeySql =
    "INSERT INTO keys(parent, name) VALUES(?1, ?2) ON CONFLICT(parent, name) DO NOTHING";
// Session::KnownKeys is emptied when it grows past this: it serves keys met again soon after,
// and a large import would otherwise keep every key it created in it.
constexpr size_t MostKnownKeys = 4096;
constexpr const char* ChildNamesSql = "SELECT name FROM keys WHERE parent = ?1 ORDER BY name";
constexpr const char* ReadPackedSql = "SELECT packed FROM keys WHERE id = ?1";
constexpr const char* WritePackedSql = "UPDATE keys SET packed = ?2 WHERE id = ?1";
constexpr const char* DeleteKeySql = "DELETE FROM keys WHERE id = ?1";
constexpr const char* KeyExistsSql = "SELECT 1 FROM keys WHERE id = ?1";
// Whole-table reads for copies of a subtree: sequential scans beat walking the index. The
// names come first, without the values, so that paths are known before any value is met.
constexpr const char* AllKeysSql = "SELECT id, parent, name FROM keys";
constexpr const char* AllPackedSql = "SELECT id, packed FROM keys ORDER BY id";
// A key's direct subkeys in id order. The "+" keeps SQLite from the (parent, name) index, whose
// order would need a sort; a scan of the table meets the ids in order by itself.
constexpr const char* ChildrenByIdSql =
    "SELECT id, name, packed FROM keys WHERE +parent = ?1 AND id > ?1 ORDER BY id";
constexpr const char* ChildCountSql = "SELECT count(*) FROM keys WHERE parent = ?1 AND id > ?1";
// 64 pages for a streaming pass, which reads every page once and so gains nothing from a large
// cache while every page of memory it fills costs more than reading the page again would;
// SQLite's default of 2000 KiB otherwise.
constexpr const char* ScanCacheSql = "PRAGMA cache_size = 64";
constexpr const char* NormalCacheSql = "PRAGMA cache_size = -2000";

// Bringing a version 1 file up to date: each key's value rows, in the order of their primary
// key (key, then name as NOCASE orders it), become its packed values.
constexpr const char* AddPackedColumnSql =
    "ALTER TABLE keys ADD COLUMN packed BLOB NOT NULL DEFAULT x''";
constexpr const char* RowValuesSql = "SELECT key, name, type, data FROM vals ORDER BY key, name";
constexpr const char* DropValueRowsSql = "DROP TABLE vals";

enum class FileState { Missing, Empty, Valid, Outdated };

struct OpenKey {
    int64_t KeyId = RootKeyId;
    bool Writable = false;
    std::vector<std::u16string> Subkeys;
};

// One connection per process, opened when the first key opens and closed with the last, so
// every open-work-close of the callers is short and a changed path is picked up at once.
struct Session {
    sqlite3* Db = nullptr;
    FileState State = FileState::Missing;
    std::unordered_map<const char*, sqlite3_stmt*> Statements;
    int OpenKeys = 0;
    int WriteDepth = 0;
    bool InTransaction = false;
    SettingsStatus TransactionFailure = SettingsStatus::Ok;
    // Keys found, created or found missing (AbsentKey) inside the write transaction under way,
    // by parent and name folded as the NOCASE collation folds it. While the transaction holds
    // the write lock no other process can change the keys, so a path met again (the
    // application key on every save of a large import, a new entry's key asked for before it
    // is created) need not be looked up again. Emptied when the transaction ends and on every
    // key deletion.
    std::unordered_map<std::string, int64_t> KnownKeys;
    // The last path of several names found inside the write transaction, for the same reason:
    // every save of an import opens the application key by its whole path.
    int64_t LastPathParent = AbsentKey;
    std::u16string LastPath;
    int64_t LastPathKey = AbsentKey;
    // The key created last inside the write transaction under way, while it has no values yet:
    // the first write to it (a new entry's) need not read them.
    int64_t NewKeyWithoutValues = AbsentKey;
    // The packed values of the key written last inside the write transaction, when small: a
    // save writes "Modified" on the application key every time.
    int64_t KnownValuesKey = AbsentKey;
    std::string KnownValues;
    // The packed values a write makes, kept between writes so that a large import does not
    // allocate them anew for every entry.
    std::string Packed;
};

// Lets go of everything remembered inside the write transaction: it has ended, or keys went.
void ForgetTransactionKnowledge(Session& session) {
    session.KnownKeys.clear();
    session.LastPathKey = AbsentKey;
    session.NewKeyWithoutValues = AbsentKey;
    session.KnownValuesKey = AbsentKey;
}

std::mutex& Lock() {
    static std::mutex mutex;
    return mutex;
}

Session& TheSession() {
    static Session session;
    return session;
}

std::unordered_map<SettingsKey, OpenKey>& Keys() {
    static std::unordered_map<SettingsKey, OpenKey> keys;
    return keys;
}

SettingsKey& NextHandle() {
    static SettingsKey next = 0x1000;
    return next;
}

int& BusyTimeout() {
    static int timeout = BusyTimeoutMs;
    return timeout;
}

// Writes that gave up after waiting the whole busy timeout for another process (tests only).
int32_t& BusyWaits() {
    static int32_t count = 0;
    return count;
}

std::string& LastProblem() {
    static std::string problem;
    return problem;
}

SettingsStatus StatusFromSqlite(int code) {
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
        case SQLITE_CONSTRAINT:
            // A foreign key failed: the key was deleted, perhaps by another process.
            return SettingsStatus::NotFound;
        default:
            return SettingsStatus::Failed;
    }
}

std::string HomeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir) return entry->pw_dir;
    return {};
}

// Names travel as UTF-8 in the database, where the NOCASE collation compares them without
// regard to ASCII case only; a name that cannot be written so is refused rather than stored
// altered.
bool NameToUtf8(std::u16string_view name, std::string& utf8) {
    if (name.find(u'\0') != std::u16string_view::npos) return false;
    return Utf16ToUtf8(name, utf8);
}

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

sqlite3_stmt* Statement(Session& session, const char* sql) {
    auto found = session.Statements.find(sql);
    if (found != session.Statements.end()) {
        sqlite3_reset(found->second);
        sqlite3_clear_bindings(found->second);
        return found->second;
    }
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v3(session.Db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) !=
        SQLITE_OK) {
        sqlite3_finalize(statement);
        return nullptr;
    }
    session.Statements.emplace(sql, statement);
    return statement;
}

// Resets a statement after use so that it holds no read lock between calls, and lets go of
// its bound values, which are bound without a copy (see BindText).
class StatementScope {
public:
    explicit StatementScope(sqlite3_stmt* statement) : Held(statement) {}
    ~StatementScope() {
        if (!Held) return;
        sqlite3_reset(Held);
        sqlite3_clear_bindings(Held);
    }
    StatementScope(const StatementScope&) = delete;
    StatementScope& operator=(const StatementScope&) = delete;

private:
    sqlite3_stmt* Held;
};

// Bound without a copy: the text outlives the statement's use, which a StatementScope ends.
// A copy per bound value costs an allocation each, for every value of every entry saved.
void BindText(sqlite3_stmt* statement, int index, const std::string& text) {
    sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}

// The blob of a column as bytes; SQLite gives a null pointer for an empty one.
std::string_view ColumnBytes(sqlite3_stmt* statement, int column) {
    const auto* data = static_cast<const char*>(sqlite3_column_blob(statement, column));
    const auto size = static_cast<size_t>(sqlite3_column_bytes(statement, column));
    return {data ? data : "", size};
}

void BindBlob(sqlite3_stmt* statement, int index, const void* data, uint32_t byteCount) {
    // A zero-length blob must still be stored as a blob, not as NULL.
    sqlite3_bind_blob(statement, index, byteCount > 0 ? data : "", static_cast<int>(byteCount),
                      SQLITE_STATIC);
}

bool QueryInt(sqlite3* db, const char* sql, int64_t& value, int& code) {
    sqlite3_stmt* statement = nullptr;
    code = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (code == SQLITE_OK) {
        code = sqlite3_step(statement);
        if (code == SQLITE_ROW) value = sqlite3_column_int64(statement, 0);
    }
    sqlite3_finalize(statement);
    return code == SQLITE_ROW;
}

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
    const std::initializer_list<const char*> current = {
        "SELECT id, parent, name, packed, changed FROM keys LIMIT 0",
        "SELECT value FROM change_counter LIMIT 0",
        "SELECT id, parent, name, changed FROM deleted_keys LIMIT 0"};
    const std::initializer_list<const char*> packed = {
        "SELECT id, parent, name, packed FROM keys LIMIT 0"};
    const std::initializer_list<const char*> rowPerValue = {
        "SELECT id, parent, name FROM keys LIMIT 0",
        "SELECT key, name, type, data FROM vals LIMIT 0"};
    const auto& tables = version == SchemaVersion  ? current
                         : version == PackedVersion ? packed
                                                    : rowPerValue;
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

// Reads the header fields that say whose file this is, and whether our tables are there.
// Reads only; a file of another program or a damaged one is reported and never touched.
SettingsStatus Inspect(sqlite3* db, const std::string& path, FileState& state) {
    int64_t applicationId = 0;
    int64_t version = 0;
    int64_t objects = 0;
    int code = SQLITE_OK;
    if (!QueryInt(db, "PRAGMA application_id", applicationId, code) ||
        !QueryInt(db, "PRAGMA user_version", version, code) ||
        !QueryInt(db, "SELECT count(*) FROM sqlite_schema", objects, code)) {
        const SettingsStatus status = StatusFromSqlite(code);
        if (status == SettingsStatus::NotAStore) {
            LastProblem() = path + " is not a Fennimore settings store (" +
                            ((code & 0xFF) == SQLITE_CORRUPT ? "the database is damaged"
                                                             : "it is not a database file") +
                            "); it was left untouched";
        } else if (status == SettingsStatus::AccessDenied) {
            LastProblem() = AccessProblem(path);
        } else if (status == SettingsStatus::Busy) {
            LastProblem() = path + " is locked by another process";
        } else {
            LastProblem() = path + " cannot be read: " + sqlite3_errstr(code);
        }
        return status == SettingsStatus::Ok ? SettingsStatus::Failed : status;
    }
    if (applicationId == ApplicationId &&
        (version == SchemaVersion || version == PackedVersion || version == RowPerValueVersion)) {
        std::string problem;
        if (!HasOurTables(db, version, problem)) {
            LastProblem() = path + " is a Fennimore settings store whose tables are damaged (" +
                            problem + "); it was left untouched";
            return SettingsStatus::NotAStore;
        }
        state = version == SchemaVersion ? FileState::Valid : FileState::Outdated;
        return SettingsStatus::Ok;
    }
    // A database with no tables and no marks holds nothing that could be lost.
    if (applicationId == 0 && version == 0 && objects == 0) {
        state = FileState::Empty;
        return SettingsStatus::Ok;
    }
    if (applicationId == ApplicationId) {
        LastProblem() = path + " is a Fennimore settings store of another version (" +
                        std::to_string(version) + "); it was left untouched";
    } else {
        LastProblem() = path +
                        " is not a Fennimore settings store (a database of another program);"
                        " it was left untouched";
    }
    return SettingsStatus::NotAStore;
}

// Text and blob columns are gathered into one buffer so that a large store costs a few large
// allocations instead of one per name and value.
struct Span {
    size_t Offset = 0;
    size_t Length = 0;
};

Span Append(std::string& buffer, const void* data, int size) {
    const Span span{buffer.size(), static_cast<size_t>(size)};
    if (size > 0) buffer.append(static_cast<const char*>(data), span.Length);
    return span;
}

// One key's values copied out of the rows they came in, for a visitor that sees them together.
class ValueBatch {
public:
    void Clear() {
        Buffer.clear();
        Spans.clear();
        Types.clear();
    }
    void Add(const SettingsValueView& value) {
        const Span name = Append(Buffer, value.Name.data(), static_cast<int>(value.Name.size()));
        const Span data = Append(Buffer, value.Data.data(), static_cast<int>(value.Data.size()));
        Spans.emplace_back(name, data);
        Types.push_back(value.Type);
    }
    std::span<const SettingsValueView> Views() {
        Viewed.clear();
        const std::string_view all(Buffer);
        for (size_t v = 0; v < Spans.size(); ++v) {
            Viewed.push_back({all.substr(Spans[v].first.Offset, Spans[v].first.Length), Types[v],
                              all.substr(Spans[v].second.Offset, Spans[v].second.Length)});
        }
        return Viewed;
    }

private:
    std::string Buffer;
    std::vector<std::pair<Span, Span>> Spans;
    std::vector<uint32_t> Types;
    std::vector<SettingsValueView> Viewed;
};

// Packs the value rows of a version 1 file into their keys and drops the rows, as one
// transaction: a failure anywhere leaves the file as it was.
int PackValueRows(sqlite3* db) {
    int code = sqlite3_exec(db, AddPackedColumnSql, nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) return code;
    sqlite3_stmt* rows = nullptr;
    sqlite3_stmt* update = nullptr;
    code = sqlite3_prepare_v2(db, RowValuesSql, -1, &rows, nullptr);
    if (code == SQLITE_OK) code = sqlite3_prepare_v2(db, WritePackedSql, -1, &update, nullptr);
    // One key's values, copied out of their rows before the next row replaces them.
    ValueBatch batch;
    std::string packed;
    int64_t current = 0;
    auto flush = [&]() -> int {
        if (!PackedValues::Merge({}, batch.Views(), packed)) return SQLITE_TOOBIG;
        batch.Clear();
        if (packed.empty()) return SQLITE_OK;
        sqlite3_reset(update);
        sqlite3_bind_int64(update, 1, current);
        BindBlob(update, 2, packed.data(), static_cast<uint32_t>(packed.size()));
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
        batch.Add({ColumnBytes(rows, 1), static_cast<uint32_t>(sqlite3_column_int64(rows, 2)),
                   ColumnBytes(rows, 3)});
        code = SQLITE_OK;
    }
    if (code == SQLITE_DONE) code = flush();
    sqlite3_finalize(rows);
    sqlite3_finalize(update);
    if (code != SQLITE_OK) return code;
    return sqlite3_exec(db, DropValueRowsSql, nullptr, nullptr, nullptr);
}

// Brings a file of an earlier version up to this one, step by step, inside the caller's write
// transaction: a failure anywhere leaves the file as it was once the caller rolls back.
int BringUpToDate(sqlite3* db) {
    int64_t version = 0;
    int code = SQLITE_OK;
    if (!QueryInt(db, "PRAGMA user_version", version, code)) return code;
    code = version == RowPerValueVersion ? PackValueRows(db) : SQLITE_OK;
    if (code == SQLITE_OK && version <= PackedVersion)
        code = sqlite3_exec(db, AddChangeCounterSql, nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) return code;
    const std::string marks = "PRAGMA user_version = " + std::to_string(SchemaVersion);
    return sqlite3_exec(db, marks.c_str(), nullptr, nullptr, nullptr);
}

// Brings a version 1 file up to date, unless another process did so while we waited for it.
// Reading it needs this too, so a file that cannot be written cannot be read until it can.
SettingsStatus UpdateRowPerValueFile(sqlite3* db, const std::string& path, FileState& state) {
    int code = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (code == SQLITE_OK) {
        const SettingsStatus inspected = Inspect(db, path, state);
        if (inspected != SettingsStatus::Ok) {
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            return inspected;
        }
        if (state == FileState::Outdated) code = BringUpToDate(db);
        if (code == SQLITE_OK) code = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        if (code == SQLITE_OK) {
            state = FileState::Valid;
            return SettingsStatus::Ok;
        }
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    const SettingsStatus status = StatusFromSqlite(code);
    LastProblem() = path +
                    " is a settings store of an earlier version of Fennimore, which must be"
                    " brought up to date before it can be used, and that failed (" +
                    (status == SettingsStatus::AccessDenied ? std::string("it cannot be written")
                                                            : sqlite3_errstr(code)) +
                    "); it was left untouched";
    return status == SettingsStatus::Ok ? SettingsStatus::Failed : status;
}

void CloseDb(Session& session) {
    for (auto& [sql, statement] : session.Statements)
        sqlite3_finalize(statement);
    session.Statements.clear();
    if (session.Db) sqlite3_close_v2(session.Db);
    session.Db = nullptr;
    session.State = FileState::Missing;
    session.WriteDepth = 0;
    session.InTransaction = false;
    session.TransactionFailure = SettingsStatus::Ok;
    ForgetTransactionKnowledge(session);
}

bool CreateFolders(const std::filesystem::path& folder) {
    if (folder.empty()) return true;
    std::error_code error;
    if (std::filesystem::is_directory(folder, error)) return true;
    if (!CreateFolders(folder.parent_path())) return false;
    return mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

// SQLite gives the -wal and -shm files the mode of the store file when it creates them. Made
// while the store was read-only, they would stay read-only after the user made the store
// writable again, and every later save would fail; they take the store's mode again here.
void MatchCompanionModes(const std::string& path, const struct stat& store) {
    if ((store.st_mode & S_IWUSR) == 0 || store.st_uid != getuid()) return;
    for (const char* suffix : {"-wal", "-shm"}) {
        const int fd = open((path + suffix).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat info {};
        if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == getuid() &&
            (info.st_mode & S_IWUSR) == 0) {
            fchmod(fd, store.st_mode & 0777);
        }
        close(fd);
    }
}

// Opens the connection when none is open. Reading never creates anything; writing creates the
// folder and an empty file of mode 0600 that SQLite then fills.
SettingsStatus OpenDb(Session& session, bool forWrite) {
    if (session.Db) return SettingsStatus::Ok;
    LastProblem().clear();
    const std::string path = SettingsStorePath();
    if (path.empty()) {
        LastProblem() = "no settings store path: set FENNIMORE_SETTINGS or HOME";
        return SettingsStatus::Failed;
    }
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) {
        // A link whose target is gone (a disk not mounted, a file moved) is no new user's
        // missing store: writing through it would put the reminders somewhere unexpected.
        if (errno == ENOENT && lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
            std::error_code ignored;
            const std::string target = std::filesystem::read_symlink(path, ignored).string();
            LastProblem() = path + " is a symbolic link to " + target + ", which does not exist";
            return SettingsStatus::Failed;
        }
        if (errno != ENOENT) {
            LastProblem() = path + " cannot be read: " + std::strerror(errno);
            return errno == EACCES ? SettingsStatus::AccessDenied : SettingsStatus::Failed;
        }
        if (!forWrite) {
            session.State = FileState::Missing;
            return SettingsStatus::Ok;
        }
        if (!CreateFolders(std::filesystem::path(path).parent_path())) {
            LastProblem() = "cannot create the folder of " + path + ": " + std::strerror(errno);
            return errno == EACCES ? SettingsStatus::AccessDenied : SettingsStatus::Failed;
        }
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST) {
            LastProblem() = "cannot create " + path + ": " + std::strerror(errno);
            return errno == EACCES ? SettingsStatus::AccessDenied : SettingsStatus::Failed;
        }
        if (fd >= 0) close(fd);
    } else if (!S_ISREG(info.st_mode)) {
        LastProblem() = path + " is not a Fennimore settings store (not a regular file)";
        return SettingsStatus::NotAStore;
    }
    if (forWrite) MatchCompanionModes(path, info);
    sqlite3* db = nullptr;
    // Every use of the connection holds Lock(), so SQLite's own locking of it would only cost
    // time on every row.
    const int code =
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (code != SQLITE_OK) {
        sqlite3_close_v2(db);
        LastProblem() = path + " cannot be opened: " + sqlite3_errstr(code);
        return StatusFromSqlite(code) == SettingsStatus::Ok ? SettingsStatus::Failed
                                                            : StatusFromSqlite(code);
    }
    sqlite3_busy_timeout(db, BusyTimeout());
    sqlite3_extended_result_codes(db, 0);
    FileState state = FileState::Missing;
    SettingsStatus inspected = Inspect(db, path, state);
    if (inspected == SettingsStatus::Ok && state == FileState::Outdated)
        inspected = UpdateRowPerValueFile(db, path, state);
    if (inspected != SettingsStatus::Ok) {
        sqlite3_close_v2(db);
        return inspected;
    }
    sqlite3_exec(db, "PRAGMA foreign_keys = ON", nullptr, nullptr, nullptr);
    session.Db = db;
    session.State = state;
    return SettingsStatus::Ok;
}

// Every call and every open key holds the session; the last release closes the file.
SettingsStatus Acquire(Session& session, bool forWrite) {
    const SettingsStatus status = OpenDb(session, forWrite);
    if (status != SettingsStatus::Ok) return status;
    ++session.OpenKeys;
    return SettingsStatus::Ok;
}

void Release(Session& session) {
    --session.OpenKeys;
    if (session.OpenKeys == 0 && !session.InTransaction) CloseDb(session);
}

class SessionScope {
public:
    SessionScope(Session& session, bool forWrite)
        : Held(session), Status(Acquire(session, forWrite)) {}
    ~SessionScope() {
        if (Status == SettingsStatus::Ok) Release(Held);
    }
    SessionScope(const SessionScope&) = delete;
    SessionScope& operator=(const SessionScope&) = delete;
    SettingsStatus Result() const { return Status; }

private:
    Session& Held;
    SettingsStatus Status;
};

void MarkFailed(Session& session, SettingsStatus status) {
    if (session.InTransaction && session.TransactionFailure == SettingsStatus::Ok) {
        session.TransactionFailure = status;
    }
}

// A write refused before it reached the database still spoils the transaction it belongs to,
// so that part of a change is never committed as if it were all of it.
SettingsStatus Refuse(Session& session, SettingsStatus status) {
    MarkFailed(session, status);
    return status;
}

SettingsStatus InitialiseSchema(Session& session) {
    const std::string path = SettingsStorePath();
    FileState state = FileState::Missing;
    // Another process may have set the file up while we waited for the lock.
    const SettingsStatus inspected = Inspect(session.Db, path, state);
    if (inspected != SettingsStatus::Ok) return inspected;
    session.State = state;
    if (state == FileState::Valid) return SettingsStatus::Ok;
    if (state == FileState::Outdated) {
        // An earlier version made the file while we waited for the lock.
        const int code = BringUpToDate(session.Db);
        if (code != SQLITE_OK) return StatusFromSqlite(code);
        session.State = FileState::Valid;
        return SettingsStatus::Ok;
    }
    const std::string marks = "PRAGMA application_id = " + std::to_string(ApplicationId) +
                              "; PRAGMA user_version = " + std::to_string(SchemaVersion) + ";";
    int code = sqlite3_exec(session.Db, CreateSchemaSql, nullptr, nullptr, nullptr);
    if (code == SQLITE_OK)
        code = sqlite3_exec(session.Db, AddChangeCounterSql, nullptr, nullptr, nullptr);
    if (code == SQLITE_OK)
        code = sqlite3_exec(session.Db, marks.c_str(), nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) return StatusFromSqlite(code);
    session.State = FileState::Valid;
    return SettingsStatus::Ok;
}

SettingsStatus BeginTransaction(Session& session) {
    if (session.InTransaction) return SettingsStatus::Ok;
    if (session.State == FileState::Empty) {
        // The journal mode can only change outside a transaction; on an empty file it costs
        // nothing, and when another process wins the race it has already done the same.
        sqlite3_exec(session.Db, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
    }
    const int code = sqlite3_exec(session.Db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if ((code & 0xFF) == SQLITE_BUSY) ++BusyWaits();
    if (code != SQLITE_OK) return StatusFromSqlite(code);
    session.InTransaction = true;
    session.TransactionFailure = SettingsStatus::Ok;
    if (session.State != FileState::Valid) {
        const SettingsStatus status = InitialiseSchema(session);
        if (status != SettingsStatus::Ok) {
            sqlite3_exec(session.Db, "ROLLBACK", nullptr, nullptr, nullptr);
            session.InTransaction = false;
            ForgetTransactionKnowledge(session);
            return status;
        }
    }
    return SettingsStatus::Ok;
}

SettingsStatus EndTransaction(Session& session) {
    if (!session.InTransaction) return SettingsStatus::Ok;
    session.InTransaction = false;
    ForgetTransactionKnowledge(session);
    const SettingsStatus failure = session.TransactionFailure;
    session.TransactionFailure = SettingsStatus::Ok;
    if (failure != SettingsStatus::Ok) {
        sqlite3_exec(session.Db, "ROLLBACK", nullptr, nullptr, nullptr);
        return failure;
    }
    const int code = sqlite3_exec(session.Db, "COMMIT", nullptr, nullptr, nullptr);
    if (code == SQLITE_OK) return SettingsStatus::Ok;
    sqlite3_exec(session.Db, "ROLLBACK", nullptr, nullptr, nullptr);
    return StatusFromSqlite(code) == SettingsStatus::Ok ? SettingsStatus::Failed
                                                        : StatusFromSqlite(code);
}

// A write outside any open writable key is its own transaction, committed on leaving.
class WriteScope {
public:
    explicit WriteScope(Session& session) : Held(session) {
        Joined = session.InTransaction;
        Status = BeginTransaction(session);
    }
    ~WriteScope() { Finish(SettingsStatus::Ok); }
    WriteScope(const WriteScope&) = delete;
    WriteScope& operator=(const WriteScope&) = delete;
    SettingsStatus Begun() const { return Status; }
    // Records the outcome of the work; returns what the caller should report.
    SettingsStatus Finish(SettingsStatus work) {
        if (Finished || Status != SettingsStatus::Ok) return Status;
        Finished = true;
        if (work != SettingsStatus::Ok) MarkFailed(Held, work);
        if (Joined || Held.WriteDepth > 0) return work;
        const SettingsStatus ended = EndTransaction(Held);
        return work != SettingsStatus::Ok ? work : ended;
    }

private:
    Session& Held;
    bool Joined = false;
    bool Finished = false;
    SettingsStatus Status = SettingsStatus::Ok;
};

OpenKey* FindKey(SettingsKey key) {
    auto& keys = Keys();
    if (key == SettingsCurrentUser) {
        auto [it, inserted] = keys.try_emplace(key);
        if (inserted) it->second.Writable = true;
        return &it->second;
    }
    auto found = keys.find(key);
    return found == keys.end() ? nullptr : &found->second;
}

// The look-up name of a key in Session::KnownKeys: the parent's id and the name folded to
// lower case in ASCII only, as the NOCASE collation compares names.
void KnownKeyName(int64_t parent, std::string_view name, std::string& known) {
    known.assign(reinterpret_cast<const char*>(&parent), sizeof parent);
    for (const char c : name)
        known += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Follows path below keyId. With create, missing keys are inserted (inside a transaction).
SettingsStatus ResolvePath(Session& session, int64_t keyId, std::u16string_view path, bool create,
                           int64_t& result) {
    if (session.InTransaction && session.LastPathKey != AbsentKey &&
        session.LastPathParent == keyId && session.LastPath == path) {
        result = session.LastPathKey;
        return SettingsStatus::Ok;
    }
    std::vector<std::u16string_view> parts;
    if (!SplitPath(path, parts)) return SettingsStatus::InvalidArgument;
    if (session.State != FileState::Valid) {
        if (!parts.empty() || keyId != RootKeyId) return SettingsStatus::NotFound;
        result = keyId;
        return SettingsStatus::Ok;
    }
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
    std::string known;
    auto remember = [&session, &known](int64_t id) {
        if (!session.InTransaction) return;
        if (session.KnownKeys.size() >= MostKnownKeys) session.KnownKeys.clear();
        session.KnownKeys.insert_or_assign(known, id);
    };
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
        if (code != SQLITE_DONE) return StatusFromSqlite(code);
        if (sqlite3_changes(session.Db) == 0) return SettingsStatus::Ok;
        inserted = true;
        current = sqlite3_last_insert_rowid(session.Db);
        session.NewKeyWithoutValues = current;
        remember(current);
        return SettingsStatus::Ok;
    };
    for (size_t at = 0; at < parts.size(); ++at) {
        if (!NameToUtf8(parts[at], name)) return SettingsStatus::InvalidArgument;
        bool absent = false;
        if (session.InTransaction) {
            KnownKeyName(current, name, known);
            const auto found = session.KnownKeys.find(known);
            absent = found != session.KnownKeys.end() && found->second == AbsentKey;
            if (found != session.KnownKeys.end() && !absent) {
                current = found->second;
                continue;
            }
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
                current = sqlite3_column_int64(find, 0);
                remember(current);
                continue;
            }
            if (code != SQLITE_DONE) return StatusFromSqlite(code);
            remember(AbsentKey);
        }
        if (!create) return SettingsStatus::NotFound;
        const SettingsStatus status = insertKey(InsertKeySql, inserted);
        if (status != SettingsStatus::Ok) return status;
    }
    result = current;
    if (session.InTransaction && parts.size() > 1) {
        session.LastPathParent = keyId;
        session.LastPath = path;
        session.LastPathKey = current;
    }
    return SettingsStatus::Ok;
}

SettingsKey AddKey(int64_t keyId, bool writable) {
    SettingsKey handle = NextHandle()++;
    if (handle == SettingsCurrentUser) handle = NextHandle()++;
    OpenKey& key = Keys()[handle];
    key.KeyId = keyId;
    key.Writable = writable;
    return handle;
}

SettingsStatus LoadSubkeys(Session& session, OpenKey& key) {
    key.Subkeys.clear();
    if (session.State != FileState::Valid) return SettingsStatus::Ok;
    sqlite3_stmt* children = Statement(session, ChildNamesSql);
    if (!children) return SettingsStatus::Failed;
    StatementScope scope(children);
    sqlite3_bind_int64(children, 1, key.KeyId);
    std::u16string name;
    int code = SQLITE_OK;
    while ((code = sqlite3_step(children)) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(children, 0));
        const auto size = static_cast<size_t>(sqlite3_column_bytes(children, 0));
        if (!Utf8ToUtf16(std::string_view(text ? text : "", size), name)) continue;
        key.Subkeys.push_back(name);
    }
    if (code != SQLITE_DONE) {
        key.Subkeys.clear();
        return StatusFromSqlite(code);
    }
    return SettingsStatus::Ok;
}

// Reads the key's packed values, lets change make the new ones into session.Packed, and
// writes them back unless they came out the same. A key gone (deleted, perhaps by another
// process) is NotFound; values that do not unpack are left as they are and the write fails.
// Steps the read of a key's packed values: on Ok they are ColumnBytes(read, 0) until read is
// reset, which the caller's StatementScope does. A key that is gone is NotFound.
SettingsStatus StepPackedRead(Session& session, int64_t keyId, sqlite3_stmt*& read) {
    read = Statement(session, ReadPackedSql);
    if (!read) return SettingsStatus::Failed;
    sqlite3_bind_int64(read, 1, keyId);
    const int code = sqlite3_step(read);
    if (code == SQLITE_DONE) return SettingsStatus::NotFound;
    return code == SQLITE_ROW ? SettingsStatus::Ok : StatusFromSqlite(code);
}

// Values up to this size are remembered as written (Session::KnownValues).
constexpr size_t MostKnownValuesBytes = 4096;

void RememberValues(Session& session, int64_t keyId, std::string_view packed) {
    if (!session.InTransaction || packed.size() > MostKnownValuesBytes) {
        if (session.KnownValuesKey == keyId) session.KnownValuesKey = AbsentKey;
        return;
    }
    session.KnownValuesKey = keyId;
    session.KnownValues.assign(packed);
}

template <typename Change>
SettingsStatus ChangeValues(Session& session, int64_t keyId, const Change& change) {
    if (keyId == session.NewKeyWithoutValues) {
        if (!change(std::string_view(), session.Packed)) return SettingsStatus::Failed;
    } else if (keyId == session.KnownValuesKey) {
        if (!change(session.KnownValues, session.Packed)) return SettingsStatus::Failed;
        if (session.Packed == session.KnownValues) return SettingsStatus::Ok;
    } else {
        sqlite3_stmt* read = nullptr;
        const SettingsStatus found = StepPackedRead(session, keyId, read);
        StatementScope scope(read);
        if (found != SettingsStatus::Ok) return found;
        const std::string_view stored = ColumnBytes(read, 0);
        if (!change(stored, session.Packed)) return SettingsStatus::Failed;
        // Rewriting an unchanged row would cost as much as a new one, and a large import
        // saves thousands of unchanged entries.
        if (session.Packed == stored) {
            RememberValues(session, keyId, stored);
            return SettingsStatus::Ok;
        }
    }
    // SQLite refuses a blob over its length limit, far below this, as too big.
    if (session.Packed.size() > INT32_MAX) return SettingsStatus::Failed;
    sqlite3_stmt* update = Statement(session, WritePackedSql);
    if (!update) return SettingsStatus::Failed;
    StatementScope scope(update);
    sqlite3_bind_int64(update, 1, keyId);
    BindBlob(update, 2, session.Packed.data(), static_cast<uint32_t>(session.Packed.size()));
    const SettingsStatus status = StatusFromSqlite(sqlite3_step(update));
    if (status != SettingsStatus::Ok) {
        // What the row holds after a failed write is not known for sure.
        if (session.KnownValuesKey == keyId) session.KnownValuesKey = AbsentKey;
        return status;
    }
    if (keyId == session.NewKeyWithoutValues) session.NewKeyWithoutValues = AbsentKey;
    RememberValues(session, keyId, session.Packed);
    return SettingsStatus::Ok;
}

SettingsStatus UpdateValues(Session& session, int64_t keyId,
                            std::span<const SettingsValueView> writes) {
    return ChangeValues(session, keyId, [writes](std::string_view stored, std::string& packed) {
        return PackedValues::Merge(stored, writes, packed);
    });
}

SettingsStatus RemoveValue(Session& session, int64_t keyId, std::string_view name, bool& removed) {
    return ChangeValues(session, keyId,
                        [name, &removed](std::string_view stored, std::string& packed) {
                            return PackedValues::Remove(stored, name, packed, removed);
                        });
}

}  // namespace

std::string SettingsStorePath() {
    if (const char* explicitPath = std::getenv("FENNIMORE_SETTINGS");
        explicitPath && *explicitPath) {
        return explicitPath;
    }
    std::string config;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/') {
        config = xdg;
    } else {
        const std::string home = HomeFolder();
        if (home.empty()) return {};
        config = home + "/.config";
    }
    return config + "/fennimore/settings.sqlite3";
}

SettingsStatus OpenSettingsKey(SettingsKey parent, std::u16string_view path, SettingsKey& key) {
    std::lock_guard lock(Lock());
    Session& session = TheSession();
    const OpenKey* parentKey = FindKey(parent);
    if (!parentKey) return SettingsStatus::InvalidArgument;
    const int64_t parentId = parentKey->KeyId;
    const SettingsStatus acquired = Acquire(session, false);
    if (acquired != SettingsStatus::Ok) return acquired;
    int64_t keyId = 0;
    const SettingsStatus status = ResolvePath(session, parentId, path, false, keyId);
    if (status != SettingsStatus::Ok) {
        Release(session);
        return status;
    }
    key = AddKey(keyId, false);
    return SettingsStatus::Ok;
}

SettingsStatus CreateSettingsKey(SettingsKey parent, std::u16string_view path, uint32_t access,
                                 SettingsKey& key) {
    std::lock_guard lock(Lock());
    Session& session = TheSession();
    const OpenKey* parentKey = FindKey(parent);
    if (!parentKey) return Refuse(session, SettingsStatus::InvalidArgument);
    const int64_t parentId = parentKey->KeyId;
    const bool writable = (access & (AccessSetValue | AccessCreateSubKey)) != 0;
    const SettingsStatus acquired = Acquire(session, true);
    if (acquired != SettingsStatus::Ok) return acquired;
    int64_t keyId = 0;
    SettingsStatus status = SettingsStatus::Ok;
    {
        WriteScope write(session);
        status = write.Begun();
        if (status == SettingsStatus::Ok) {
            status = ResolvePath(session, parentId, path, true, keyId);
            if (writable && status == SettingsStatus::Ok) ++session.WriteDepth;
            status = write.Finish(status);
        }
    }
    if (status != SettingsStatus::Ok) {
        Release(session);
        return status;
    }
    key = AddKey(keyId, writable);
    return SettingsStatus::Ok;
}

SettingsStatus EnumerateSettingsSubkey(SettingsKey key, uint32_t index, char16_t* name,
                                       uint32_t& nameUnits) {
    std::lock_guard lock(Lock());
    Session& session = TheSession();
    OpenKey* openKey = FindKey(key);
    if (!openKey || !name) return SettingsStatus::InvalidArgument;
    if (index == 0 || openKey->Subkeys.empty()) {
        SessionScope scope(session, false);
        if (scope.Result() != SettingsStatus::Ok) return scope.Result();
        const SettingsStatus loaded = LoadSubkeys(session, *openKey);
        if (loaded != SettingsStatus::Ok) return loaded;
    }
    if (index >= openKey->Subkeys.size()) return SettingsStatus::NoMoreItems;
    const std::u16string& subkey = openKey->Subkeys[index];
    if (subkey.size() + 1 > nameUnits) {
        nameUnits = static_cast<uint32_t>(subkey.size());
        return SettingsStatus::BufferTooSmall;
    }
    std::copy(subkey.begin(), subkey.end(), name);
    name[subkey.size()] = u'\0';
    nameUnits = static_cast<uint32_t>(subkey.size());
    return SettingsStatus::Ok;
}

SettingsStatus ReadSettingsValue(SettingsKey key, std::u16string_view name, void* buffer,
                                 uint32_t& byteCount, uint32_t* type) {
    std::lock_guard lock(Lock());
    Session& session = TheSession();
    const OpenKey* openKey = FindKey(key);
    if (!openKey) return SettingsStatus::InvalidArgument;
    std::string utf8;
    if (!NameToUtf8(name, utf8)) return SettingsStatus::InvalidArgument;
    SessionScope scope(session, false);
    if (scope.Result() != SettingsStatus::Ok) return scope.Result();
    if (session.State != FileState::Valid) return SettingsStatus::NotFound;
    sqlite3_stmt* read = nullptr;
    const SettingsStatus found = StepPackedRead(session, openKey->KeyId, read);
    StatementScope statementScope(read);
    if (found != SettingsStatus::Ok) return found;
    SettingsValueView value;
    const std::string_view packed = ColumnBytes(read, 0);
    if (!PackedValues::Find(packed, utf8, value)) {
        return PackedValues::IsValid(packed) ? SettingsStatus::NotFound : SettingsStatus::Failed;
    }
    if (type) *type = value.Type;
    const uint32_t capacity = byteCount;
    byteCount = static_cast<uint32_t>(value.Data.size());
    if (!buffer) return SettingsStatus::Ok;
    if (value.Data.size() > capacity) return SettingsStatus::BufferTooSmall;
    if (!value.Data.empty()) std::memcpy(buffer, value.Data.data(), value.Data.size());
    return SettingsStatus::Ok;
}

SettingsStatus WriteSettingsValue(SettingsKey key, std::u16string_view name, uint32_t type,
                                  const void* data, uint32_t byteCount) {
    std::lock_guard lock(Lock());
    Session& session = TheSession();
    const OpenKey* openKey = FindKey(key);
    if (!openKey || !openKey->Writable || (byteCount > 0 && !data)) {
        return Refuse(session, SettingsStatus::InvalidArgument);
    }
    if (byteCount == 0) data = "";
    std::string utf8;
    if (!NameToUtf8(name, utf8)) return Refuse(session, SettingsStatus::InvalidArgument);
    SessionScope scope(session, true);
    if (scope.Result() != SettingsStatus::Ok) return scope.Result();
    WriteScope write(session);
    if (write.Begun() != SettingsStatus::Ok) return write.Begun();
    const SettingsValueView value{utf8, type,
                                  std::string_view(static_cast<const char*>(data), byteCount)};
    return write.Finish(UpdateValues(session, openKey->KeyId, std::span(&value, 1)));
}

SettingsStatus WriteSettingsValues(SettingsKey key, std::span<const SettingsValueWrite> values) {
    std::lock_guard lock(Lock());
    Session& session = TheSession();
    const OpenKey* openKey = FindKey(key);
    if (!openKey || !openKey->Writable) return Refuse(session, SettingsStatus::InvalidArgument);
    std::vector<std::string> names(values.size());
    for (size_t i = 0; i < values.size(); ++i) {
        if ((values[i].ByteCount > 0 && !values[i].Data) || !NameToUtf8(values[i].Name, names[i]))
            return Refuse(session, SettingsStatus::InvalidArgument);
    }
    if (values.empty()) return SettingsStatus::Ok;
    SessionScope scope(session, true);
    if (scope.Result() != SettingsStatus::Ok) return scope.Result();
    WriteScope write(session);
    if (write.Begun() != SettingsStatus::Ok) return write.Begun();
    std::vector<SettingsValueView> writes;
    writes.reserve(values.size());
    for (size_t i = 0; i < values.size(); ++i) {
        const char* data = values[i].ByteCount > 0 ? static_cast<const char*>(values[i].Data) : "";
        writes.push_back({names[i], values[i].Type, std::string_view(data, values[i].ByteCount)});
    }
    return write.Finish(UpdateValues(session, openKey->KeyId, writes));
}

SettingsStatus DeleteSettingsValue(SettingsKey key, std::u16string_view name) {
    std::lock_guard lock(Lock());
    Session& session = TheSession();
    const OpenKey* openKey = FindKey(key);
    if (!openKey || !openKey->Writable) return Refuse(session, SettingsStatus::InvalidArgument);
    std::string utf8;
    if (!NameToUtf8(name, utf8)) return Refuse(session, SettingsStatus::InvalidArgument);
    SessionScope scope(session, false);
    if (scope.Result() != SettingsStatus::Ok) return scope.Result();
    if (session.State != FileState::Valid) return SettingsStatus::NotFound;
    WriteScope write(session);
    if (write.Begun() != SettingsStatus::Ok) return write.Begun();
    bool deleted = false;
    const SettingsStatus status = RemoveValue(session, openKey->KeyId, utf8, deleted);
    if (status != SettingsStatus::Ok) return write.Finish(status);
    const SettingsStatus ended = write.Finish(SettingsStatus::Ok);
    if (ended != SettingsStatus::Ok) return ended;
    return deleted ? SettingsStatus::Ok : SettingsStatus::NotFound;
}

SettingsStatus DeleteSettingsKey(SettingsKey parent, std::u16string_view path) {
    std::lock_guard lock(Lock());
    Session& session = TheSession();
    const OpenKey* parentKey = FindKey(parent);
    if (!parentKey) return Refuse(session, SettingsStatus::InvalidArgument);
    const int64_t parentId = parentKey->KeyId;
    SessionScope scope(session, false);
    if (scope.Result() != SettingsStatus::Ok) return scope.Result();
    if (session.State != FileState::Valid) return SettingsStatus::NotFound;
    WriteScope write(session);
    if (write.Begun() != SettingsStatus::Ok) return write.Begun();
    int64_t keyId = 0;
    const SettingsStatus found = ResolvePath(session, parentId, path, false, keyId);
    if (found == SettingsStatus::NotFound) {
        write.Finish(SettingsStatus::Ok);
        return SettingsStatus::NotFound;
    }
    if (found != SettingsStatus::Ok) return write.Finish(found);
    if (keyId == RootKeyId) return write.Finish(SettingsStatus::InvalidArgument);
    sqlite3_stmt* statement = Statement(session, DeleteKeySql);
    if (!statement) return write.Finish(SettingsStatus::Failed);
    StatementScope statementScope(statement);
    // The key goes with every key below it.
    ForgetTransactionKnowledge(session);
    sqlite3_bind_int64(statement, 1, keyId);
    return write.Finish(StatusFromSqlite(sqlite3_step(statement)));
}

void AbandonSettingsTransaction() {
    std::lock_guard lock(Lock());
    MarkFailed(TheSession(), SettingsStatus::Failed);
}

SettingsStatus CloseSettingsKey(SettingsKey key) {
    std::lock_guard lock(Lock());
    if (key == SettingsCurrentUser) return SettingsStatus::Ok;
    Session& session = TheSession();
    auto found = Keys().find(key);
    if (found == Keys().end()) return SettingsStatus::InvalidArgument;
    const bool writable = found->second.Writable;
    Keys().erase(found);
    SettingsStatus status = SettingsStatus::Ok;
    if (writable && session.WriteDepth > 0 && --session.WriteDepth == 0) {
        status = EndTransaction(session);
    }
    Release(session);
    return status;
}

namespace {

struct TreeKey {
    int64_t Id = 0;
    int64_t Parent = 0;
    Span Name;
};

// Keys are created after their parents and ids only grow, so a pass in id order meets every
// key after its parent: membership of the subtree and the paths follow in that one pass.
SettingsStatus ScanTree(Session& session, int64_t topId, const SettingsKeyVisitor& visitKey,
                        const SettingsValueVisitor& visitValue) {
    std::string names;
    std::vector<TreeKey> keys;
    int64_t keyCount = 0;
    int code = SQLITE_DONE;
    // Sized once: growing these by doubling would touch twice the memory.
    if (QueryInt(session.Db, "SELECT count(*) FROM keys", keyCount, code)) {
        keys.reserve(static_cast<size_t>(keyCount));
        names.reserve(static_cast<size_t>(keyCount) * 8);
    }
    if (sqlite3_stmt* statement = Statement(session, AllKeysSql)) {
        StatementScope scope(statement);
        while ((code = sqlite3_step(statement)) == SQLITE_ROW) {
            keys.push_back({sqlite3_column_int64(statement, 0), sqlite3_column_int64(statement, 1),
                            Append(names, sqlite3_column_text(statement, 2),
                                   sqlite3_column_bytes(statement, 2))});
        }
    } else {
        code = SQLITE_ERROR;
    }
    if (code != SQLITE_DONE) return StatusFromSqlite(code);
    std::sort(keys.begin(), keys.end(),
              [](const TreeKey& a, const TreeKey& b) { return a.Id < b.Id; });
    constexpr uint32_t Absent = UINT32_MAX;
    auto indexOf = [&keys](int64_t id) -> uint32_t {
        const auto found =
            std::lower_bound(keys.begin(), keys.end(), id,
                             [](const TreeKey& key, int64_t wanted) { return key.Id < wanted; });
        return found != keys.end() && found->Id == id ? static_cast<uint32_t>(found - keys.begin())
                                                      : Absent;
    };
    const uint32_t top = indexOf(topId);
    if (top == Absent) return SettingsStatus::NotFound;

    // Relative paths of the subtree's keys, kept in one buffer.
    std::string paths;
    std::vector<Span> pathOf(keys.size());
    std::vector<bool> inTree(keys.size(), false);
    inTree[top] = true;
    for (uint32_t i = top + 1; i < keys.size(); ++i) {
        const uint32_t parent = indexOf(keys[i].Parent);
        if (parent == Absent || parent >= i || !inTree[parent]) continue;
        inTree[i] = true;
        const Span parentPath = pathOf[parent];
        const size_t start = paths.size();
        if (parentPath.Length > 0) {
            paths.append(paths, parentPath.Offset, parentPath.Length);
            paths += '\\';
        }
        paths.append(names, keys[i].Name.Offset, keys[i].Name.Length);
        pathOf[i] = {start, paths.size() - start};
    }

    // The values come ordered by key id, like the keys: a merge of the two passes.
    sqlite3_stmt* statement = Statement(session, AllPackedSql);
    if (!statement) return SettingsStatus::Failed;
    StatementScope scope(statement);
    code = sqlite3_step(statement);
    for (uint32_t i = top; i < keys.size(); ++i) {
        if (!inTree[i]) continue;
        const int64_t id = keys[i].Id;
        while (code == SQLITE_ROW && sqlite3_column_int64(statement, 0) < id) {
            code = sqlite3_step(statement);
        }
        if (code != SQLITE_ROW && code != SQLITE_DONE) return StatusFromSqlite(code);
        visitKey(std::string_view(paths).substr(pathOf[i].Offset, pathOf[i].Length));
        if (code != SQLITE_ROW || sqlite3_column_int64(statement, 0) != id) continue;
        if (!PackedValues::ForEach(ColumnBytes(statement, 1), visitValue))
            return SettingsStatus::Failed;
    }
    return SettingsStatus::Ok;
}

}  // namespace

namespace {

// Finds the key at path and runs scan on it inside one read transaction, so that keys and
// values come from the same moment. A file that is not a store yet has the key alone, without
// values, which keyAlone is told. smallCache reads with a small page cache (see ScanCacheSql).
SettingsStatus WalkKey(SettingsKey parent, std::u16string_view path,
                       const std::function<void()>& keyAlone, bool smallCache,
                       const std::function<SettingsStatus(Session&, int64_t)>& scan) {
    std::lock_guard lock(Lock());
    Session& session = TheSession();
    const OpenKey* parentKey = FindKey(parent);
    if (!parentKey) return SettingsStatus::InvalidArgument;
    const int64_t parentId = parentKey->KeyId;
    SessionScope scope(session, false);
    if (scope.Result() != SettingsStatus::Ok) return scope.Result();
    int64_t topId = 0;
    const SettingsStatus found = ResolvePath(session, parentId, path, false, topId);
    if (found != SettingsStatus::Ok) return found;
    if (session.State != FileState::Valid) {
        keyAlone();
        return SettingsStatus::Ok;
    }
    const bool ownTransaction = !session.InTransaction;
    // A write in progress keeps the cache it has.
    smallCache = smallCache && ownTransaction;
    if (ownTransaction) sqlite3_exec(session.Db, "BEGIN", nullptr, nullptr, nullptr);
    if (smallCache) sqlite3_exec(session.Db, ScanCacheSql, nullptr, nullptr, nullptr);
    const SettingsStatus status = scan(session, topId);
    if (smallCache) sqlite3_exec(session.Db, NormalCacheSql, nullptr, nullptr, nullptr);
    if (ownTransaction) sqlite3_exec(session.Db, "COMMIT", nullptr, nullptr, nullptr);
    return status;
}

}  // namespace

SettingsStatus StreamSettingsTree(SettingsKey parent, std::u16string_view path,
                                  const SettingsKeyVisitor& visitKey,
                                  const SettingsValueVisitor& visitValue) {
    return WalkKey(
        parent, path, [&visitKey] { visitKey({}); }, false,
        [&visitKey, &visitValue](Session& session, int64_t topId) {
            return ScanTree(session, topId, visitKey, visitValue);
        });
}

SettingsStatus VisitSettingsTree(SettingsKey parent, std::u16string_view path,
                                 const SettingsTreeVisitor& visit) {
    // Each key's values are gathered and the key visited when the next one begins.
    // The path is copied: the last key is visited after the walk has ended.
    ValueBatch batch;
    std::string pendingPath;
    bool pending = false;
    auto visitPending = [&] {
        if (pending) visit(pendingPath, batch.Views());
        batch.Clear();
    };
    const SettingsStatus status = StreamSettingsTree(
        parent, path,
        [&](std::string_view keyPath) {
            visitPending();
            pendingPath = keyPath;
            pending = true;
        },
        [&batch](const SettingsValueView& value) { batch.Add(value); });
    if (status == SettingsStatus::Ok) visitPending();
    return status;
}

namespace {

// One pass over the subkeys in id order, each with its values: nothing is held beyond one
// key's views, so the memory does not grow with the number of subkeys.
SettingsStatus ScanChildren(Session& session, int64_t topId, const SettingsTreeVisitor& visit,
                            const std::function<void(uint64_t)>& counted) {
    std::vector<SettingsValueView> views;
    int code = SQLITE_DONE;
    {
        sqlite3_stmt* own = nullptr;
        const SettingsStatus found = StepPackedRead(session, topId, own);
        StatementScope scope(own);
        if (found != SettingsStatus::Ok && found != SettingsStatus::NotFound) return found;
        const std::string_view packed = found == SettingsStatus::Ok ? ColumnBytes(own, 0) : "";
        if (!PackedValues::Unpack(packed, views)) return SettingsStatus::Failed;
        visit({}, views);
    }
    if (counted) {
        sqlite3_stmt* count = Statement(session, ChildCountSql);
        if (!count) return SettingsStatus::Failed;
        StatementScope scope(count);
        sqlite3_bind_int64(count, 1, topId);
        code = sqlite3_step(count);
        if (code != SQLITE_ROW) return StatusFromSqlite(code);
        counted(static_cast<uint64_t>(sqlite3_column_int64(count, 0)));
    }
    sqlite3_stmt* children = Statement(session, ChildrenByIdSql);
    if (!children) return SettingsStatus::Failed;
    StatementScope childrenScope(children);
    sqlite3_bind_int64(children, 1, topId);
    while ((code = sqlite3_step(children)) == SQLITE_ROW) {
        if (!PackedValues::Unpack(ColumnBytes(children, 2), views)) return SettingsStatus::Failed;
        visit(ColumnBytes(children, 1), views);
    }
    return code == SQLITE_DONE ? SettingsStatus::Ok : StatusFromSqlite(code);
}

}  // namespace

SettingsStatus VisitSettingsSubkeys(SettingsKey parent, std::u16string_view path,
                                    const SettingsTreeVisitor& visit,
                                    const std::function<void(uint64_t)>& counted) {
    return WalkKey(
        parent, path, [&visit] { visit({}, {}); }, true,
        [&visit, &counted](Session& session, int64_t topId) {
            return ScanChildren(session, topId, visit, counted);
        });
}

SettingsStatus VisitSettingsSubkeysChangedSince(
    SettingsKey parent, std::u16string_view path, const SettingsChangeMark& since,
    const SettingsTreeVisitor& written, const std::function<void(std::string_view)>& deleted,
    SettingsChangeMark& now) {
    now = {};
    return WalkKey(
        parent, path, [] {}, false,
        [&](Session& session, int64_t topId) {
            int64_t counter = 0;
            int code = SQLITE_OK;
            if (!QueryInt(session.Db, ChangeCounterSql, counter, code)) return StatusFromSqlite(code);
            now = {topId, counter};
            if (topId != since.KeyId || counter < since.Counter) return SettingsStatus::Ok;
            std::vector<SettingsValueView> views;
            for (const char* sql : {ChangedSubkeysSql, DeletedSubkeysSql}) {
                sqlite3_stmt* rows = Statement(session, sql);
                if (!rows) return SettingsStatus::Failed;
                StatementScope scope(rows);
                sqlite3_bind_int64(rows, 1, topId);
                sqlite3_bind_int64(rows, 2, since.Counter);
                while ((code = sqlite3_step(rows)) == SQLITE_ROW) {
                    if (sql == DeletedSubkeysSql) {
                        deleted(ColumnBytes(rows, 0));
                        continue;
                    }
                    if (!PackedValues::Unpack(ColumnBytes(rows, 1), views))
                        return SettingsStatus::Failed;
                    written(ColumnBytes(rows, 0), views);
                }
                if (code != SQLITE_DONE) return StatusFromSqlite(code);
            }
            return SettingsStatus::Ok;
        });
}

SettingsStatus ReadSettingsChangeMark(SettingsKey parent, std::u16string_view path,
                                      SettingsChangeMark& now) {
    // A mark of no key asks for nothing.
    return VisitSettingsSubkeysChangedSince(
        parent, path, {}, [](std::string_view, std::span<const SettingsValueView>) {},
        [](std::string_view) {}, now);
}

SettingsStatus CopySettingsTree(SettingsKey parent, std::u16string_view path,
                                std::vector<SettingsKeyCopy>& tree) {
    tree.clear();
    return VisitSettingsTree(
        parent, path, [&tree](std::string_view keyPath, std::span<const SettingsValueView> values) {
            SettingsKeyCopy copy;
            copy.Path = keyPath;
            for (const SettingsValueView& value : values) {
                copy.Values.push_back(
                    {std::string(value.Name), value.Type, std::string(value.Data)});
            }
            tree.push_back(std::move(copy));
        });
}

SettingsStatus CheckSettingsStore(std::string& detail) {
    std::lock_guard lock(Lock());
    Session& session = TheSession();
    detail.clear();
    SessionScope scope(session, false);
    if (scope.Result() != SettingsStatus::Ok) {
        detail = LastProblem();
        return scope.Result();
    }
    if (session.State == FileState::Missing) {
        detail = SettingsStorePath() + " does not exist yet";
        return SettingsStatus::NotFound;
    }
    return SettingsStatus::Ok;
}

const char* SettingsStatusText(SettingsStatus status) {
    switch (status) {
        case SettingsStatus::Ok:
            return "done";
        case SettingsStatus::NotFound:
            return "not found";
        case SettingsStatus::NoMoreItems:
            return "no more items";
        case SettingsStatus::BufferTooSmall:
            return "the buffer is too small";
        case SettingsStatus::InvalidArgument:
            return "invalid argument";
        case SettingsStatus::Busy:
            return "the settings store is locked by another process";
        case SettingsStatus::NotAStore:
            return "the file is not a Fennimore settings store";
        case SettingsStatus::AccessDenied:
            return "permission denied";
        case SettingsStatus::Failed:
            return "the settings store could not be read or written";
    }
    return "unknown failure";
}

}  // namespace fen::platform

namespace fen::platform {

int32_t internal::BusyWaitCount() {
    std::lock_guard lock(Lock());
    return BusyWaits();
}

void internal::OverrideBusyTimeout(std::optional<int> milliseconds) {
    std::lock_guard lock(Lock());
    BusyTimeout() = milliseconds.value_or(BusyTimeoutMs);
    if (TheSession().Db) sqlite3_busy_timeout(TheSession().Db, BusyTimeout());
}

}  // namespace fen::platform
