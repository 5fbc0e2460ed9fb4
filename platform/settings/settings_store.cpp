/*
 * Keeps a tree of keys and their typed values in an SQLite file. Each key's values are packed into
 * one row, while values larger than ApartValues::LargeValueBytes go to rows of their own in a
 * table added the first time one is needed. Every public call takes the process-wide Lock and
 * works on the single Session. The session's draft holds one key's values in memory and is written
 * back before another key is held or a key is deleted. Each write runs in a WriteScope and is its
 * own transaction. The exception is a writable key from CreateSettingsKey: it raises WriteDepth,
 * which keeps one transaction open until the last such key is closed.
 */
#include "platform/settings/settings_store.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <optional>

#include "formats/unicode_text.h"
#include "platform/settings/apart_values.h"
#include "platform/settings/packed_values.h"
#include "platform/settings/statement_scope.h"
#include "platform/settings/store_inspection.h"
#include "platform/settings/store_keys.h"
#include "platform/settings/store_schema.h"
#include "platform/settings/store_session.h"
#include "platform/settings/store_sqlite.h"

namespace fen::platform {

using formats::Utf8ToUtf16;
using store_keys::AddKey;
using store_keys::FindKey;
using store_keys::Keys;
using store_keys::NameToUtf8;
using store_keys::OpenKey;
using store_keys::ResolvePath;
using store_keys::RootKeyId;
using store_keys::StepPackedRead;
using store_session::LastProblem;
using store_session::Lock;
using store_session::Session;
using store_session::SessionScope;
using store_session::TheSession;
using store_sqlite::ColumnBytes;
using store_sqlite::LengthLimit;
using store_sqlite::StatusFromSqlite;

namespace {

// Either bit in the access mask makes a key from CreateSettingsKey writable; other bits have no
// effect here.
constexpr uint32_t AccessSetValue = 0x2;
constexpr uint32_t AccessCreateSubKey = 0x4;

// Sorted so that the indexes EnumerateSettingsSubkey hands out follow one order from call to call.
constexpr const char* ChildNamesSql = "SELECT name FROM keys WHERE parent = ?1 ORDER BY name";
constexpr const char* DeleteKeySql = "DELETE FROM keys WHERE id = ?1";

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
    // A scope left without Finish ends as if its work had succeeded.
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

// The list is rebuilt from scratch. A store that is not Valid has no children, so the list is
// empty and the status Ok. Names that do not convert from UTF-8 are skipped, so indexes count only
// the names that convert. A step error empties the list rather than leaving it partly filled.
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

// Makes the draft hold the values of keyId, writing the row of the key it held before. A key
// that is gone is NotFound; one whose values cannot be read whole is Damaged, and never held.
SettingsStatus HoldValues(Session& session, int64_t keyId) {
    // The draft already holds this key, so its unwritten changes are kept as they are.
    if (session.Draft.Key() == keyId) return SettingsStatus::Ok;
    const SettingsStatus flushed = FlushDraft(session);
    if (flushed != SettingsStatus::Ok) return flushed;
    // A key known to be new and without values is loaded empty, without reading its row.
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
        // A packed row that does not load whole gives Damaged, and the draft is left without this
        // key.
        if (!session.Draft.Load(keyId, ColumnBytes(read, 0))) return SettingsStatus::Damaged;
    }
    // The names of this key's apart values are listed in DraftApart. If they cannot be read, the
    // draft is dropped so that the key is not half held.
    if (!session.HasApart) return SettingsStatus::Ok;
    const SettingsStatus names = StatusFromSqlite(session.Apart->Names(keyId, session.DraftApart));
    if (names != SettingsStatus::Ok) DropDraft(session);
    return names;
}

// Where name is among the drafted key's values kept apart; npos when it is not.
size_t DraftApartIndex(const Session& session, std::string_view name) {
    // Matched with PackedValues::CompareNames, as packed names are, so the stored spelling can
    // differ from the name asked for.
    for (size_t i = 0; i < session.DraftApart.size(); ++i) {
        if (PackedValues::CompareNames(session.DraftApart[i], name) == 0) return i;
    }
    return std::string::npos;
}

// Raises the file to the version with the table of values kept apart, inside the write
// transaction under way: a rollback takes it back with everything else.
SettingsStatus EnsureApart(Session& session) {
    // Runs the schema change at most once per session; HasApart is set only after it succeeds.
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
    // Small and apart before: the apart row is removed and the value goes back into the draft
    // under its stored spelling.
    if (write.Data.size() <= ApartValues::LargeValueBytes) {
        if (apartAt == std::string::npos) {
            session.Draft.Write(std::span(&write, 1));
            return SettingsStatus::Ok;
        }
        // Copied, because the list entry it comes from is erased before the moved value is
        // written.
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
    // Large: the value goes to or stays in its own row. If the draft held it, the draft's spelling
    // is kept and the draft's copy removed. For example, writing a large "big" when the draft
    // holds a small "Big" leaves an apart row named "Big" and no "big" in the draft.
    std::string name(apartAt == std::string::npos ? write.Name : session.DraftApart[apartAt]);
    SettingsValueView inRow;
    if (session.Draft.Find(write.Name, inRow)) {
        // Copied into name before Remove, which could otherwise pull the view's bytes away.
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
    // The packed size is checked against SQLite's length limit for this connection only after the
    // writes are merged.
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
        // Writes already merged are dropped with the draft, and the failure then marks the
        // transaction in Finish.
        if (written != SettingsStatus::Ok) {
            DropDraft(session);
            return written;
        }
    }
    return CheckDraftSize(session);
}

// removed is true only if the value was in the draft or an apart row was actually deleted.
SettingsStatus RemoveValue(Session& session, int64_t keyId, std::string_view name, bool& removed) {
    removed = false;
    const SettingsStatus held = HoldValues(session, keyId);
    if (held != SettingsStatus::Ok) return held;
    removed = session.Draft.Remove(name);
    const size_t apartAt = DraftApartIndex(session, name);
    // Found in the draft means it cannot also be apart, and a name that is not listed was never
    // apart.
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
    // Each key opened here keeps one Acquire until CloseSettingsKey releases it; a failed open
    // gives it back at once.
    const SettingsStatus acquired = Acquire(session, false);
    if (acquired != SettingsStatus::Ok) return acquired;
    int64_t keyId = 0;
    const SettingsStatus status = ResolvePath(session, parentId, path, false, keyId);
    if (status != SettingsStatus::Ok) {
        Release(session);
        return status;
    }
    // Keys opened here are never writable.
    key = AddKey(keyId, false);
    return SettingsStatus::Ok;
}

SettingsStatus CreateSettingsKey(SettingsKey parent, std::u16string_view path, uint32_t access,
                                 SettingsKey& key) {
    std::lock_guard lock(Lock());
    Session& session = TheSession();
    const OpenKey* parentKey = FindKey(parent);
    // Failures go through Refuse here, as in the other writing calls, where OpenSettingsKey
    // returns them plainly.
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
            // Resolving with creation on makes each missing key along the path.
            status = ResolvePath(session, parentId, path, true, keyId);
            // Raised before Finish, so that Finish leaves the transaction open for the key's
            // writes; a read-only create commits at once.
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
    // A fresh list is read at index 0, and whenever the list is empty, so an empty key is read
    // again on each call. Later indexes use the list from the last read, even if the store has
    // changed since.
    if (index == 0 || openKey->Subkeys.empty()) {
        SessionScope scope(session, false);
        if (scope.Result() != SettingsStatus::Ok) return scope.Result();
        const SettingsStatus loaded = LoadSubkeys(session, *openKey);
        if (loaded != SettingsStatus::Ok) return loaded;
    }
    if (index >= openKey->Subkeys.size()) return SettingsStatus::NoMoreItems;
    const std::u16string& subkey = openKey->Subkeys[index];
    // The terminator needs room as well. For "#1", nameUnits must be at least 3; with 2 the call
    // gives BufferTooSmall and sets nameUnits to 2, the length without the terminator.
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
    // Outside a transaction, RefreshApart runs before either source is searched.
    if (!session.InTransaction) {
        const SettingsStatus refreshed = RefreshApart(session);
        if (refreshed != SettingsStatus::Ok) return refreshed;
    }
    // The draft is searched first, and the apart table only for a name the draft lists as apart.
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
            // Without the apart table a name missing from the row is simply not there.
            if (!session.HasApart) return SettingsStatus::NotFound;
            const int code = session.Apart->Find(openKey->KeyId, utf8, value);
            if (code == SQLITE_DONE) return SettingsStatus::NotFound;
            if (code != SQLITE_ROW) return StatusFromSqlite(code);
        }
    }
    if (type) *type = value.Type;
    // byteCount is always set to the value's size, so a null buffer asks for the size alone, and
    // one too small still learns it. For example, a capacity of 4 for an 8-byte value sets
    // byteCount to 8 and gives BufferTooSmall.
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
    // Zero bytes may come with a null pointer; "" gives the view a valid address.
    if (byteCount == 0) data = "";
    std::string utf8;
    if (!NameToUtf8(name, utf8)) return Refuse(session, SettingsStatus::InvalidArgument);
    // Writes pass true to SessionScope. Deletes pass false and treat a store that is not Valid as
    // having nothing to delete.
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
    // Every name is converted and every entry checked before anything is written, so one bad entry
    // refuses the whole batch. The converted names are kept here because the views below point
    // into them.
    std::vector<std::string> names(values.size());
    for (size_t i = 0; i < values.size(); ++i) {
        if ((values[i].ByteCount > 0 && !values[i].Data) || !NameToUtf8(values[i].Name, names[i]))
            return Refuse(session, SettingsStatus::InvalidArgument);
    }
    // An empty batch succeeds without opening the store.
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
    // NotFound is given only after the transaction has ended well, so a failure to end is reported
    // first.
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
    // Changes held for this key are discarded, as every value goes anyway.
    if (session.Draft.Key() == openKey->KeyId) DropDraft(session);
    sqlite3_stmt* read = nullptr;
    // The read only checks that the key exists. It is reset at once, before the key's row is
    // written.
    SettingsStatus status = StepPackedRead(session, openKey->KeyId, read);
    sqlite3_reset(read);
    // The key's row is left with an empty set of values, and its apart rows are deleted.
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
    // A missing key does not mark the transaction failed; the call still reports NotFound.
    if (found == SettingsStatus::NotFound) {
        write.Finish(SettingsStatus::Ok);
        return SettingsStatus::NotFound;
    }
    if (found != SettingsStatus::Ok) return write.Finish(found);
    // The root cannot be deleted.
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
    // Only marks the session as Failed. What that does to the open transaction is left to how it
    // is ended.
    MarkFailed(TheSession(), SettingsStatus::Failed);
}

SettingsStatus CloseSettingsKey(SettingsKey key) {
    std::lock_guard lock(Lock());
    // The root is never in Keys, so closing it does nothing.
    if (key == SettingsCurrentUser) return SettingsStatus::Ok;
    Session& session = TheSession();
    auto found = Keys().find(key);
    if (found == Keys().end()) return SettingsStatus::InvalidArgument;
    const bool writable = found->second.Writable;
    Keys().erase(found);
    SettingsStatus status = SettingsStatus::Ok;
    // Closing the last writable key ends the transaction opened by CreateSettingsKey, and that
    // status is returned. The key's Acquire is given back in every case.
    if (writable && session.WriteDepth > 0 && --session.WriteDepth == 0) {
        status = EndTransaction(session);
    }
    Release(session);
    return status;
}

SettingsStatus CheckSettingsStore(std::string& detail) {
    std::lock_guard lock(Lock());
    Session& session = TheSession();
    detail.clear();
    SessionScope scope(session, false);
    // When the store cannot be opened, the detail is the session's last recorded problem.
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
    // Reached only for a value outside the enumerators listed above.
    return "unknown failure";
}

}  // namespace fen::platform
