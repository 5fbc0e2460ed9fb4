#include "platform/settings/settings_store.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <mutex>
#include <optional>
#include <unordered_map>

#include "formats/unicode_text.h"
#include "platform/settings/apart_values.h"
#include "platform/settings/packed_values.h"
#include "platform/settings/statement_scope.h"
#include "platform/settings/store_inspection.h"
#include "platform/settings/store_schema.h"
#include "platform/settings/store_session.h"
#include "platform/settings/store_sqlite.h"
#include "platform/settings/transaction_cache.h"
#include "platform/settings/value_batch.h"

namespace fen::platform {

using formats::Utf16ToUtf8;
using formats::Utf8ToUtf16;
using store_session::HasChangeCounter;
using store_session::LastProblem;
using store_session::Lock;
using store_session::Session;
using store_session::TheSession;
using store_sqlite::BindText;
using store_sqlite::ColumnBytes;
using store_sqlite::LengthLimit;
using store_sqlite::QueryInt;
using store_sqlite::StatusFromSqlite;

namespace {

constexpr int64_t RootKeyId = 1;
// Key ids start at 1: this one marks a key known not to exist.
constexpr int64_t AbsentKey = 0;

constexpr uint32_t AccessSetValue = 0x2;
constexpr uint32_t AccessCreateSubKey = 0x4;

constexpr const char* FindChildSql = "SELECT id FROM keys WHERE parent = ?1 AND name = ?2";
constexpr const char* InsertKeySql = "INSERT INTO keys(parent, name) VALUES(?1, ?2)";
// The same for a key that is most likely new: one that is there already is left as it is.
constexpr const char* InsertNewKeySql =
    "INSERT INTO keys(parent, name) VALUES(?1, ?2) ON CONFLICT(parent, name) DO NOTHING";
constexpr const char* ChildNamesSql = "SELECT name FROM keys WHERE parent = ?1 ORDER BY name";
constexpr const char* ReadPackedSql = "SELECT packed FROM keys WHERE id = ?1";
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

// Holds the session for the length of one call.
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

// Lets go of a read of a value kept apart when it leaves scope, so that it holds no lock.
class ApartReadScope {
public:
    explicit ApartReadScope(Session& session) : Held(session) {}
    ~ApartReadScope() {
        if (Held.Apart) Held.Apart->Reset();
    }
    ApartReadScope(const ApartReadScope&) = delete;
    ApartReadScope& operator=(const ApartReadScope&) = delete;

private:
    Session& Held;
};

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

struct OpenKey {
    int64_t KeyId = RootKeyId;
    bool Writable = false;
    std::vector<std::u16string> Subkeys;
};

std::unordered_map<SettingsKey, OpenKey>& Keys() {
    static std::unordered_map<SettingsKey, OpenKey> keys;
    return keys;
}

SettingsKey& NextHandle() {
    static SettingsKey next = 0x1000;
    return next;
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

// Follows path below keyId. With create, missing keys are inserted (inside a transaction).
SettingsStatus ResolvePath(Session& session, int64_t keyId, std::u16string_view path, bool create,
                           int64_t& result) {
    if (const std::optional<int64_t> known = session.Cache.FindPath(keyId, path)) {
        result = *known;
        return SettingsStatus::Ok;
    }
    std::vector<std::u16string_view> parts;
    if (!SplitPath(path, parts)) return SettingsStatus::InvalidArgument;
    if (session.State != StoreFileState::Valid) {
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
            session.Cache.RememberKey(current, name, TransactionCache::AbsentKey);
        }
        if (!create) return SettingsStatus::NotFound;
        const SettingsStatus status = insertKey(InsertKeySql, inserted);
        if (status != SettingsStatus::Ok) return status;
    }
    result = current;
    if (parts.size() > 1) session.Cache.RememberPath(keyId, path, current);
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
    if (session.State != StoreFileState::Valid) return SettingsStatus::Ok;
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

// Makes the draft hold the values of keyId, writing the row of the key it held before. A key
// that is gone is NotFound; one whose values cannot be read whole is Damaged, and never held.
SettingsStatus HoldValues(Session& session, int64_t keyId) {
    if (session.Draft.Key() == keyId) return SettingsStatus::Ok;
    const SettingsStatus flushed = FlushDraft(session);
    if (flushed != SettingsStatus::Ok) return flushed;
    if (session.Cache.IsNewWithoutValues(keyId)) {
        session.Draft.Load(keyId, {});
        return SettingsStatus::Ok;
    }
    if (const std::optional<std::string_view> known = session.Cache.FindValues(keyId)) {
        session.Draft.Load(keyId, *known);
    } else {
        sqlite3_stmt* read = nullptr;
        const SettingsStatus found = StepPackedRead(session, keyId, read);
        StatementScope scope(read);
        if (found != SettingsStatus::Ok) return found;
        if (!session.Draft.Load(keyId, ColumnBytes(read, 0))) return SettingsStatus::Damaged;
    }
    if (!session.HasApart) return SettingsStatus::Ok;
    const SettingsStatus names = StatusFromSqlite(session.Apart->Names(keyId, session.DraftApart));
    if (names != SettingsStatus::Ok) DropDraft(session);
    return names;
}

// Where name is among the drafted key's values kept apart; npos when it is not.
size_t DraftApartIndex(const Session& session, std::string_view name) {
    for (size_t i = 0; i < session.DraftApart.size(); ++i) {
        if (PackedValues::CompareNames(session.DraftApart[i], name) == 0) return i;
    }
    return std::string::npos;
}

// Raises the file to the version with the table of values kept apart, inside the write
// transaction under way: a rollback takes it back with everything else.
SettingsStatus EnsureApart(Session& session) {
    if (session.HasApart) return SettingsStatus::Ok;
    const int code =
        sqlite3_exec(session.Db, store_schema::AddApartValuesSql, nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) return StatusFromSqlite(code);
    session.HasApart = true;
    session.Apart = std::make_unique<ApartValues>(session.Db);
    return SettingsStatus::Ok;
}

// A value too large for the key's row goes into a row of its own, keeping a stored name's case;
// one small again comes back into the draft.
SettingsStatus WriteOne(Session& session, int64_t keyId, const SettingsValueView& write) {
    const size_t apartAt = DraftApartIndex(session, write.Name);
    if (write.Data.size() <= ApartValues::LargeValueBytes) {
        if (apartAt == std::string::npos) {
            session.Draft.Write(std::span(&write, 1));
            return SettingsStatus::Ok;
        }
        const std::string stored = session.DraftApart[apartAt];
        bool removed = false;
        const int code = session.Apart->Remove(keyId, stored, removed);
        if (code != SQLITE_OK) return StatusFromSqlite(code);
        session.DraftApart.erase(session.DraftApart.begin() + static_cast<ptrdiff_t>(apartAt));
        const SettingsValueView moved{stored, write.Type, write.Data};
        session.Draft.Write(std::span(&moved, 1));
        return SettingsStatus::Ok;
    }
    const SettingsStatus raised = EnsureApart(session);
    if (raised != SettingsStatus::Ok) return raised;
    std::string name(apartAt == std::string::npos ? write.Name : session.DraftApart[apartAt]);
    SettingsValueView inRow;
    if (session.Draft.Find(write.Name, inRow)) {
        name = inRow.Name;
        session.Draft.Remove(name);
    }
    const int code = session.Apart->Write(keyId, name, write.Type, write.Data);
    if (code != SQLITE_OK) return StatusFromSqlite(code);
    if (apartAt == std::string::npos) session.DraftApart.push_back(name);
    return SettingsStatus::Ok;
}

// A change whose values would pass the length limit is refused at once, and the draft let go:
// the failed write spoils the transaction, so nothing of it will be written.
SettingsStatus CheckDraftSize(Session& session) {
    if (session.Draft.PackedSize() <= LengthLimit(session.Db)) return SettingsStatus::Ok;
    DropDraft(session);
    return SettingsStatus::TooLarge;
}

SettingsStatus UpdateValues(Session& session, int64_t keyId,
                            std::span<const SettingsValueView> writes) {
    const SettingsStatus held = HoldValues(session, keyId);
    if (held != SettingsStatus::Ok) return held;
    // Nothing kept apart and nothing to keep apart (an entry's save): one merge for them all.
    if (session.DraftApart.empty() &&
        std::all_of(writes.begin(), writes.end(), [](const SettingsValueView& write) {
            return write.Data.size() <= ApartValues::LargeValueBytes;
        })) {
        session.Draft.Write(writes);
        return CheckDraftSize(session);
    }
    for (const SettingsValueView& write : writes) {
        const SettingsStatus written = WriteOne(session, keyId, write);
        if (written != SettingsStatus::Ok) {
            DropDraft(session);
            return written;
        }
    }
    return CheckDraftSize(session);
}

SettingsStatus RemoveValue(Session& session, int64_t keyId, std::string_view name, bool& removed) {
    removed = false;
    const SettingsStatus held = HoldValues(session, keyId);
    if (held != SettingsStatus::Ok) return held;
    removed = session.Draft.Remove(name);
    const size_t apartAt = DraftApartIndex(session, name);
    if (removed || apartAt == std::string::npos) return SettingsStatus::Ok;
    const int code = session.Apart->Remove(keyId, session.DraftApart[apartAt], removed);
    session.DraftApart.erase(session.DraftApart.begin() + static_cast<ptrdiff_t>(apartAt));
    return StatusFromSqlite(code);
}

}  // namespace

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
    if (session.State != StoreFileState::Valid) return SettingsStatus::NotFound;
    SettingsValueView value;
    // The value is a view into the row until the read is reset.
    std::optional<StatementScope> statementScope;
    const ApartReadScope apartScope(session);
    if (!session.InTransaction) {
        const SettingsStatus refreshed = RefreshApart(session);
        if (refreshed != SettingsStatus::Ok) return refreshed;
    }
    if (session.Draft.Key() == openKey->KeyId) {
        // Writes not yet in the row are read where they are.
        if (!session.Draft.Find(utf8, value) &&
            (DraftApartIndex(session, utf8) == std::string::npos ||
             session.Apart->Find(openKey->KeyId, utf8, value) != SQLITE_ROW)) {
            return SettingsStatus::NotFound;
        }
    } else {
        sqlite3_stmt* read = nullptr;
        const SettingsStatus found = StepPackedRead(session, openKey->KeyId, read);
        statementScope.emplace(read);
        if (found != SettingsStatus::Ok) return found;
        const std::string_view packed = ColumnBytes(read, 0);
        // Checked whole before any value is taken from it: a repeated name or one out of place
        // would otherwise give whichever copy a search met first.
        if (!PackedValues::IsValid(packed)) return SettingsStatus::Damaged;
        if (!PackedValues::Find(packed, utf8, value)) {
            if (!session.HasApart) return SettingsStatus::NotFound;
            const int code = session.Apart->Find(openKey->KeyId, utf8, value);
            if (code == SQLITE_DONE) return SettingsStatus::NotFound;
            if (code != SQLITE_ROW) return StatusFromSqlite(code);
        }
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
    if (session.State != StoreFileState::Valid) return SettingsStatus::NotFound;
    WriteScope write(session);
    if (write.Begun() != SettingsStatus::Ok) return write.Begun();
    bool deleted = false;
    const SettingsStatus status = RemoveValue(session, openKey->KeyId, utf8, deleted);
    if (status != SettingsStatus::Ok) return write.Finish(status);
    const SettingsStatus ended = write.Finish(SettingsStatus::Ok);
    if (ended != SettingsStatus::Ok) return ended;
    return deleted ? SettingsStatus::Ok : SettingsStatus::NotFound;
}

SettingsStatus DeleteSettingsValues(SettingsKey key) {
    std::lock_guard lock(Lock());
    Session& session = TheSession();
    const OpenKey* openKey = FindKey(key);
    if (!openKey || !openKey->Writable) return Refuse(session, SettingsStatus::InvalidArgument);
    SessionScope scope(session, false);
    if (scope.Result() != SettingsStatus::Ok) return scope.Result();
    if (session.State != StoreFileState::Valid) return SettingsStatus::Ok;
    WriteScope write(session);
    if (write.Begun() != SettingsStatus::Ok) return write.Begun();
    if (session.Draft.Key() == openKey->KeyId) DropDraft(session);
    sqlite3_stmt* read = nullptr;
    SettingsStatus status = StepPackedRead(session, openKey->KeyId, read);
    sqlite3_reset(read);
    if (status == SettingsStatus::Ok) status = WritePacked(session, openKey->KeyId, {});
    if (status == SettingsStatus::Ok && session.HasApart)
        status = StatusFromSqlite(session.Apart->RemoveAll(openKey->KeyId));
    return write.Finish(status);
}

SettingsStatus DeleteSettingsKey(SettingsKey parent, std::u16string_view path) {
    std::lock_guard lock(Lock());
    Session& session = TheSession();
    const OpenKey* parentKey = FindKey(parent);
    if (!parentKey) return Refuse(session, SettingsStatus::InvalidArgument);
    const int64_t parentId = parentKey->KeyId;
    SessionScope scope(session, false);
    if (scope.Result() != SettingsStatus::Ok) return scope.Result();
    if (session.State != StoreFileState::Valid) return SettingsStatus::NotFound;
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
    // The draft's key may be below the one deleted; written first, it goes with it.
    const SettingsStatus flushed = FlushDraft(session);
    if (flushed != SettingsStatus::Ok) return write.Finish(flushed);
    sqlite3_stmt* statement = Statement(session, DeleteKeySql);
    if (!statement) return write.Finish(SettingsStatus::Failed);
    StatementScope statementScope(statement);
    // The key goes with every key below it.
    DropDraft(session);
    session.Cache.Forget();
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
    BufferSpan Name;
};

// Keys are created after their parents and ids only grow, so a pass in id order meets every
// key after its parent: membership of the subtree and the paths follow in that one pass.
SettingsStatus ScanTree(Session& session, int64_t topId, const SettingsKeyVisitor& visitKey,
                        const SettingsValueVisitor& visitValue,
                        const SettingsDamageVisitor& damaged) {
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
                            AppendToBuffer(names, sqlite3_column_text(statement, 2),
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
    std::vector<BufferSpan> pathOf(keys.size());
    std::vector<bool> inTree(keys.size(), false);
    inTree[top] = true;
    for (uint32_t i = top + 1; i < keys.size(); ++i) {
        const uint32_t parent = indexOf(keys[i].Parent);
        if (parent == Absent || parent >= i || !inTree[parent]) continue;
        inTree[i] = true;
        const BufferSpan parentPath = pathOf[parent];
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
    bool anyDamaged = false;
    // The values kept apart come ordered by key id and then by name, and are merged in.
    int64_t apartKey = 0;
    SettingsValueView apartValue;
    int apartCode = SQLITE_DONE;
    if (session.HasApart) {
        apartCode = session.Apart->Start();
        if (apartCode == SQLITE_OK) apartCode = session.Apart->Next(apartKey, apartValue);
        if (apartCode != SQLITE_ROW && apartCode != SQLITE_DONE) return StatusFromSqlite(apartCode);
    }
    // Visits the values kept apart of key id that come before name (all of them without one).
    auto visitApart = [&](int64_t id, const std::string_view* name) {
        while (apartCode == SQLITE_ROW && apartKey == id &&
               (!name || PackedValues::CompareNames(apartValue.Name, *name) < 0)) {
            visitValue(apartValue);
            apartCode = session.Apart->Next(apartKey, apartValue);
        }
    };
    for (uint32_t i = top; i < keys.size(); ++i) {
        if (!inTree[i]) continue;
        const int64_t id = keys[i].Id;
        while (code == SQLITE_ROW && sqlite3_column_int64(statement, 0) < id) {
            code = sqlite3_step(statement);
        }
        if (code != SQLITE_ROW && code != SQLITE_DONE) return StatusFromSqlite(code);
        const std::string_view keyPath =
            std::string_view(paths).substr(pathOf[i].Offset, pathOf[i].Length);
        visitKey(keyPath);
        while (apartCode == SQLITE_ROW && apartKey < id)
            apartCode = session.Apart->Next(apartKey, apartValue);
        bool whole = true;
        if (code == SQLITE_ROW && sqlite3_column_int64(statement, 0) == id) {
            whole = PackedValues::ForEachReadable(ColumnBytes(statement, 1),
                                                  [&](const SettingsValueView& value) {
                                                      visitApart(id, &value.Name);
                                                      visitValue(value);
                                                  });
        }
        visitApart(id, nullptr);
        if (apartCode != SQLITE_ROW && apartCode != SQLITE_DONE) return StatusFromSqlite(apartCode);
        if (whole) continue;
        anyDamaged = true;
        if (damaged) damaged(keyPath);
    }
    return anyDamaged ? SettingsStatus::Damaged : SettingsStatus::Ok;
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
    if (session.State != StoreFileState::Valid) {
        keyAlone();
        return SettingsStatus::Ok;
    }
    const bool ownTransaction = !session.InTransaction;
    if (!ownTransaction) {
        // The walk reads the rows: the draft's writes go into its row first.
        const SettingsStatus flushed = FlushDraft(session);
        if (flushed != SettingsStatus::Ok) return Refuse(session, flushed);
    }
    // A write in progress keeps the cache it has.
    smallCache = smallCache && ownTransaction;
    if (ownTransaction) sqlite3_exec(session.Db, "BEGIN", nullptr, nullptr, nullptr);
    if (smallCache) sqlite3_exec(session.Db, ScanCacheSql, nullptr, nullptr, nullptr);
    SettingsStatus status = RefreshApart(session);
    if (status == SettingsStatus::Ok) status = scan(session, topId);
    if (session.Apart) session.Apart->Reset();
    if (smallCache) sqlite3_exec(session.Db, NormalCacheSql, nullptr, nullptr, nullptr);
    if (ownTransaction) sqlite3_exec(session.Db, "COMMIT", nullptr, nullptr, nullptr);
    return status;
}

}  // namespace

SettingsStatus StreamSettingsTree(SettingsKey parent, std::u16string_view path,
                                  const SettingsKeyVisitor& visitKey,
                                  const SettingsValueVisitor& visitValue,
                                  const SettingsDamageVisitor& damaged) {
    return WalkKey(
        parent, path, [&visitKey] { visitKey({}); }, false,
        [&visitKey, &visitValue, &damaged](Session& session, int64_t topId) {
            return ScanTree(session, topId, visitKey, visitValue, damaged);
        });
}

SettingsStatus VisitSettingsTree(SettingsKey parent, std::u16string_view path,
                                 const SettingsTreeVisitor& visit,
                                 const SettingsDamageVisitor& damaged) {
    // Each key's values are gathered and the key visited when the next one begins.
    // The path is copied: the last key is visited after the walk has ended.
    ValueBatch batch;
    std::string pendingPath;
    bool pending = false;
    auto visitPending = [&] {
        if (pending) visit(pendingPath, batch.Views());
        batch.Clear();
    };
    // The streamed walk tells of a damaged key after its values, which is before it is visited
    // here.
    const SettingsStatus status = StreamSettingsTree(
        parent, path,
        [&](std::string_view keyPath) {
            visitPending();
            pendingPath = keyPath;
            pending = true;
        },
        [&batch](const SettingsValueView& value) { batch.Add(value); }, damaged);
    if (status != SettingsStatus::Ok && status != SettingsStatus::Damaged) return status;
    visitPending();
    return status;
}

namespace {

// One pass over the subkeys in id order, each with its values: nothing is held beyond one
// key's views, so the memory does not grow with the number of subkeys.
SettingsStatus ScanChildren(Session& session, int64_t topId, const SettingsTreeVisitor& visit,
                            const std::function<void(uint64_t)>& counted,
                            const SettingsDamageVisitor& damaged) {
    std::vector<SettingsValueView> views;
    int code = SQLITE_DONE;
    bool anyDamaged = false;
    // Visits a key with the values that can be read; a damaged one is told of first.
    auto visitKey = [&](std::string_view keyPath, std::string_view packed) {
        if (!PackedValues::Unpack(packed, views)) {
            anyDamaged = true;
            if (damaged) damaged(keyPath);
        }
        visit(keyPath, views);
    };
    {
        sqlite3_stmt* own = nullptr;
        const SettingsStatus found = StepPackedRead(session, topId, own);
        StatementScope scope(own);
        if (found != SettingsStatus::Ok && found != SettingsStatus::NotFound) return found;
        visitKey({}, found == SettingsStatus::Ok ? ColumnBytes(own, 0) : "");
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
    while ((code = sqlite3_step(children)) == SQLITE_ROW)
        visitKey(ColumnBytes(children, 1), ColumnBytes(children, 2));
    if (code != SQLITE_DONE) return StatusFromSqlite(code);
    return anyDamaged ? SettingsStatus::Damaged : SettingsStatus::Ok;
}

}  // namespace

SettingsStatus VisitSettingsSubkeys(SettingsKey parent, std::u16string_view path,
                                    const SettingsTreeVisitor& visit,
                                    const std::function<void(uint64_t)>& counted,
                                    const SettingsDamageVisitor& damaged) {
    return WalkKey(
        parent, path, [&visit] { visit({}, {}); }, true,
        [&visit, &counted, &damaged](Session& session, int64_t topId) {
            return ScanChildren(session, topId, visit, counted, damaged);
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
            // A file without the counter yet: no number says what is known, so the caller
            // reads the store whole.
            if (!HasChangeCounter(session.Db)) {
                now = {topId, -1};
                return SettingsStatus::Ok;
            }
            int64_t counter = 0;
            int code = SQLITE_OK;
            if (!QueryInt(session.Db, store_schema::ChangeCounterSql, counter, code))
                return StatusFromSqlite(code);
            now = {topId, counter};
            if (topId != since.KeyId || counter < since.Counter) return SettingsStatus::Ok;
            std::vector<SettingsValueView> views;
            for (const char* sql :
                 {store_schema::ChangedSubkeysSql, store_schema::DeletedSubkeysSql}) {
                sqlite3_stmt* rows = Statement(session, sql);
                if (!rows) return SettingsStatus::Failed;
                StatementScope scope(rows);
                sqlite3_bind_int64(rows, 1, topId);
                sqlite3_bind_int64(rows, 2, since.Counter);
                while ((code = sqlite3_step(rows)) == SQLITE_ROW) {
                    if (sql == store_schema::DeletedSubkeysSql) {
                        deleted(ColumnBytes(rows, 0));
                        continue;
                    }
                    // A damaged key is the whole read's to report.
                    if (!PackedValues::Unpack(ColumnBytes(rows, 1), views)) {
                        now = {topId, -1};
                        return SettingsStatus::Ok;
                    }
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
    if (session.State == StoreFileState::Missing) {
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
        case SettingsStatus::Damaged:
            return "the values of a key could not be read, and it was left as it is";
        case SettingsStatus::TooLarge:
            return "the values of the key would pass the most the settings store takes in one key";
        case SettingsStatus::DiskFull:
            return "the disk is full";
    }
    return "unknown failure";
}

}  // namespace fen::platform
