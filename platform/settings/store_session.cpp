#include "platform/settings/store_session.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <system_error>

#include "platform/settings/overrides.h"
#include "platform/settings/statement_scope.h"
#include "platform/settings/store_migration.h"
#include "platform/settings/store_schema.h"
#include "platform/settings/store_sqlite.h"

namespace fen::platform {

namespace {

std::string HomeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir) return entry->pw_dir;
    return {};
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

namespace store_session {

using store_schema::ApartVersion;
using store_schema::ApplicationId;
using store_schema::PackedVersion;
using store_sqlite::BindBlob;
using store_sqlite::StatusFromSqlite;

namespace {

// Long enough to ride out another process's save or import, short enough that a stuck store
// turns into a reported failure instead of a frozen window.
constexpr int BusyTimeoutMs = 5000;

constexpr const char* UserVersionSql = "PRAGMA user_version";

int& BusyTimeout() {
    static int timeout = BusyTimeoutMs;
    return timeout;
}

#if FEN_TEST_SEAMS
// Writes that gave up after waiting the whole busy timeout for another process (tests only).
int32_t& BusyWaits() {
    static int32_t count = 0;
    return count;
}

// The most bytes the connection takes in one value; a test may lower it.
std::optional<int>& LengthLimitOverride() {
    static std::optional<int> limit;
    return limit;
}
#endif

// The write transaction ended: nothing it held or learned is kept.
void EndTransactionKnowledge(Session& session) {
    DropDraft(session);
    session.Cache.End();
}

void CloseDb(Session& session) {
    for (auto& [sql, statement] : session.Statements)
        sqlite3_finalize(statement);
    session.Statements.clear();
    session.Apart.reset();
    session.HasApart = false;
    if (session.Db) sqlite3_close_v2(session.Db);
    session.Db = nullptr;
    session.State = StoreFileState::Missing;
    session.WriteDepth = 0;
    session.InTransaction = false;
    session.TransactionFailure = SettingsStatus::Ok;
    EndTransactionKnowledge(session);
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
// They are changed by name and never opened: this process may hold another connection to the
// store (the watch that follows other programs), and closing any descriptor of a file drops
// every POSIX lock the process holds on it, SQLite's included. Without its lock on -shm, the
// next program to connect would take the shared memory for unused and set it up anew under
// the connection that still maps it. The link test keeps a name swapped for a link from
// leading the change elsewhere.
void MatchCompanionModes(const std::string& path, const struct stat& store) {
    if ((store.st_mode & S_IWUSR) == 0 || store.st_uid != getuid()) return;
    for (const char* suffix : {"-wal", "-shm"}) {
        const std::string companion = path + suffix;
        struct stat info {};
        if (lstat(companion.c_str(), &info) != 0 || !S_ISREG(info.st_mode) ||
            info.st_uid != getuid() || (info.st_mode & S_IWUSR) != 0) {
            continue;
        }
        chmod(companion.c_str(), store.st_mode & 0777);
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
            session.State = StoreFileState::Missing;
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
#if FEN_TEST_SEAMS
    if (LengthLimitOverride()) sqlite3_limit(db, SQLITE_LIMIT_LENGTH, *LengthLimitOverride());
#endif
    StoreFileState state = StoreFileState::Missing;
    SettingsStatus inspected = InspectStoreFile(db, path, state, LastProblem());
    if (inspected == SettingsStatus::Ok && state == StoreFileState::RowPerValue)
        inspected = UpdateRowPerValueFile(db, path, state, LastProblem());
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
SettingsStatus InitialiseSchema(Session& session) {
    const std::string path = SettingsStorePath();
    StoreFileState state = StoreFileState::Missing;
    // Another process may have set the file up while we waited for the lock.
    const SettingsStatus inspected = InspectStoreFile(session.Db, path, state, LastProblem());
    if (inspected != SettingsStatus::Ok) return inspected;
    session.State = state;
    if (state == StoreFileState::Valid) return SettingsStatus::Ok;
    if (state == StoreFileState::RowPerValue) {
        // An earlier version made the file while we waited for the lock.
        const SettingsStatus packed = PackRowPerValueStore(session.Db, path, LastProblem());
        if (packed != SettingsStatus::Ok) return packed;
        session.State = StoreFileState::Valid;
        return SettingsStatus::Ok;
    }
    const std::string marks = "PRAGMA application_id = " + std::to_string(ApplicationId) +
                              "; PRAGMA user_version = " + std::to_string(PackedVersion) + ";";
    int code = sqlite3_exec(session.Db, store_schema::CreatePackedSql, nullptr, nullptr, nullptr);
    if (code == SQLITE_OK)
        code = sqlite3_exec(session.Db, marks.c_str(), nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) return StatusFromSqlite(code);
    session.State = StoreFileState::Valid;
    return SettingsStatus::Ok;
}

}  // namespace

std::mutex& Lock() {
    static std::mutex mutex;
    return mutex;
}

Session& TheSession() {
    static Session session;
    return session;
}

std::string& LastProblem() {
    static std::string problem;
    return problem;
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

void MarkFailed(Session& session, SettingsStatus status) {
    if (session.InTransaction && session.TransactionFailure == SettingsStatus::Ok) {
        session.TransactionFailure = status;
    }
}

SettingsStatus Refuse(Session& session, SettingsStatus status) {
    MarkFailed(session, status);
    return status;
}

SettingsStatus RefreshApart(Session& session) {
    if (session.State != StoreFileState::Valid) return SettingsStatus::Ok;
    sqlite3_stmt* statement = Statement(session, UserVersionSql);
    if (!statement) return SettingsStatus::Failed;
    StatementScope scope(statement);
    const int code = sqlite3_step(statement);
    if (code != SQLITE_ROW) return StatusFromSqlite(code);
    const bool hasApart = sqlite3_column_int64(statement, 0) == ApartVersion;
    if (hasApart == session.HasApart) return SettingsStatus::Ok;
    session.HasApart = hasApart;
    session.Apart.reset(hasApart ? new ApartValues(session.Db) : nullptr);
    return SettingsStatus::Ok;
}

bool Compiles(sqlite3* db, const char* sql) {
    sqlite3_stmt* statement = nullptr;
    const int code = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    sqlite3_finalize(statement);
    return code == SQLITE_OK;
}

bool HasChangeCounter(sqlite3* db) {
    return Compiles(db, store_schema::ChangeCounterTableSql);
}

SettingsStatus BeginTransaction(Session& session) {
    if (session.InTransaction) return SettingsStatus::Ok;
    if (session.State == StoreFileState::Empty) {
        // The journal mode can only change outside a transaction; on an empty file it costs
        // nothing, and when another process wins the race it has already done the same.
        sqlite3_exec(session.Db, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
    }
    const int code = sqlite3_exec(session.Db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
#if FEN_TEST_SEAMS
    if ((code & 0xFF) == SQLITE_BUSY) ++BusyWaits();
#endif
    if (code != SQLITE_OK) return StatusFromSqlite(code);
    session.InTransaction = true;
    session.TransactionFailure = SettingsStatus::Ok;
    session.Cache.Begin();
    if (session.State == StoreFileState::Valid) {
        const SettingsStatus status = RefreshApart(session);
        if (status != SettingsStatus::Ok) {
            sqlite3_exec(session.Db, "ROLLBACK", nullptr, nullptr, nullptr);
            session.InTransaction = false;
            session.Cache.End();
            return status;
        }
    }
    SettingsStatus status =
        session.State != StoreFileState::Valid ? InitialiseSchema(session) : SettingsStatus::Ok;
    if (status == SettingsStatus::Ok && !HasChangeCounter(session.Db)) {
        const int added =
            sqlite3_exec(session.Db, store_schema::AddChangeCounterSql, nullptr, nullptr, nullptr);
        status = StatusFromSqlite(added);
    }
    if (status == SettingsStatus::Ok && !Compiles(session.Db, store_schema::DeletionFloorSql)) {
        const int added = sqlite3_exec(session.Db, store_schema::AddDeletionFloorSql().c_str(),
                                       nullptr, nullptr, nullptr);
        status = StatusFromSqlite(added);
    }
    if (status != SettingsStatus::Ok) {
        sqlite3_exec(session.Db, "ROLLBACK", nullptr, nullptr, nullptr);
        session.InTransaction = false;
        EndTransactionKnowledge(session);
        return status;
    }
    return SettingsStatus::Ok;
}

SettingsStatus EndTransaction(Session& session) {
    if (!session.InTransaction) return SettingsStatus::Ok;
    if (session.TransactionFailure == SettingsStatus::Ok) MarkFailed(session, FlushDraft(session));
    session.InTransaction = false;
    EndTransactionKnowledge(session);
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

void DropDraft(Session& session) {
    session.Draft.Clear();
    session.DraftApart.clear();
}

SettingsStatus WritePacked(Session& session, int64_t keyId, const std::string& packed) {
    sqlite3_stmt* update = Statement(session, store_schema::WritePackedSql);
    if (!update) return SettingsStatus::Failed;
    StatementScope scope(update);
    sqlite3_bind_int64(update, 1, keyId);
    const int bound = BindBlob(update, 2, packed.data(), packed.size());
    const SettingsStatus status =
        StatusFromSqlite(bound != SQLITE_OK ? bound : sqlite3_step(update));
    if (status != SettingsStatus::Ok) {
        session.Cache.ValuesUnknown(keyId);
        return status;
    }
    session.Cache.ValuesWritten(keyId, packed);
    return SettingsStatus::Ok;
}

SettingsStatus FlushDraft(Session& session) {
    const int64_t keyId = session.Draft.Key();
    if (keyId == TransactionCache::AbsentKey) return SettingsStatus::Ok;
    if (!session.Draft.Changed()) {
        DropDraft(session);
        return SettingsStatus::Ok;
    }
    session.Draft.Pack(session.Packed);
    DropDraft(session);
    return WritePacked(session, keyId, session.Packed);
}

}  // namespace store_session
}  // namespace fen::platform

#if FEN_TEST_SEAMS
namespace fen::platform {

using store_session::BusyTimeout;
using store_session::BusyTimeoutMs;
using store_session::BusyWaits;
using store_session::LengthLimitOverride;
using store_session::Lock;
using store_session::TheSession;

int32_t internal::BusyWaitCount() {
    std::lock_guard lock(Lock());
    return BusyWaits();
}

void internal::OverrideLengthLimit(std::optional<int> bytes) {
    std::lock_guard lock(Lock());
    LengthLimitOverride() = bytes;
}

void internal::OverrideBusyTimeout(std::optional<int> milliseconds) {
    std::lock_guard lock(Lock());
    BusyTimeout() = milliseconds.value_or(BusyTimeoutMs);
    if (TheSession().Db) sqlite3_busy_timeout(TheSession().Db, BusyTimeout());
}

}  // namespace fen::platform
#endif
