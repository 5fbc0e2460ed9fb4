// The walks of settings_store.h: a key and the keys below it read in one pass, each key's
// values with it.
#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/settings/packed_values.h"
#include "platform/settings/settings_store.h"
#include "platform/settings/statement_scope.h"
#include "platform/settings/store_keys.h"
#include "platform/settings/store_schema.h"
#include "platform/settings/store_session.h"
#include "platform/settings/store_sqlite.h"
#include "platform/settings/value_batch.h"

namespace fen::platform {

using store_keys::FindKey;
using store_keys::OpenKey;
using store_keys::ResolvePath;
using store_keys::StepPackedRead;
using store_session::Compiles;
using store_session::HasChangeCounter;
using store_session::Lock;
using store_session::Session;
using store_session::SessionScope;
using store_session::TheSession;
using store_sqlite::ColumnBytes;
using store_sqlite::QueryInt;
using store_sqlite::StatusFromSqlite;

namespace {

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

}  // namespace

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
            // The deletions after since may have been let go; a file no write has given the
            // floor yet has let none go.
            int64_t forgotten = 0;
            if (Compiles(session.Db, store_schema::DeletionFloorSql) &&
                !QueryInt(session.Db, store_schema::DeletionFloorSql, forgotten, code)) {
                return StatusFromSqlite(code);
            }
            if (since.Counter < forgotten) {
                now = {topId, -1};
                return SettingsStatus::Ok;
            }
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

}  // namespace fen::platform
