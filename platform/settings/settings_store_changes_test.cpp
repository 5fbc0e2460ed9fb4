#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "platform/settings/settings_store.h"
#include "platform/settings/settings_transaction.h"
#include "platform/settings/store_schema.h"
#include "testing/settings_guard.h"

namespace fen::platform {
namespace {

// What a reader of the change counter is told since a mark.
struct Seen {
    std::vector<std::string> Written;
    std::vector<std::string> Deleted;
    SettingsChangeMark Now;
};

Seen ChangedSince(const SettingsChangeMark& since) {
    Seen seen;
    const SettingsStatus status = VisitSettingsSubkeysChangedSince(
        SettingsCurrentUser, u"App", since,
        [&seen](std::string_view path, std::span<const SettingsValueView>) {
            seen.Written.emplace_back(path);
        },
        [&seen](std::string_view name) { seen.Deleted.emplace_back(name); }, seen.Now);
    EXPECT_EQ(status, SettingsStatus::Ok);
    return seen;
}

SettingsChangeMark MarkNow() {
    SettingsChangeMark mark;
    EXPECT_EQ(ReadSettingsChangeMark(SettingsCurrentUser, u"App", mark), SettingsStatus::Ok);
    return mark;
}

void MakeKey(std::u16string_view path) {
    SettingsKey key = 0;
    ASSERT_EQ(CreateSettingsKey(SettingsCurrentUser, path, SettingsAccessAll, key),
              SettingsStatus::Ok);
    ASSERT_EQ(CloseSettingsKey(key), SettingsStatus::Ok);
}

void WriteNumber(std::u16string_view path, int32_t value) {
    SettingsKey key = 0;
    ASSERT_EQ(CreateSettingsKey(SettingsCurrentUser, path, SettingsAccessAll, key),
              SettingsStatus::Ok);
    EXPECT_EQ(WriteSettingsValue(key, u"V", SettingsTypeNumber, &value, sizeof value),
              SettingsStatus::Ok);
    ASSERT_EQ(CloseSettingsKey(key), SettingsStatus::Ok);
}

// Runs SQL on the file through a connection of its own, as another program would.
void RunSql(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    sqlite3_exec(db, "PRAGMA foreign_keys = ON", nullptr, nullptr, nullptr);
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db);
    sqlite3_close(db);
}

int64_t QueryNumber(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    int64_t value = -1;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
        value = sqlite3_column_int64(statement, 0);
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return value;
}

using Names = std::vector<std::string>;

std::u16string GonePath(int i) {
    const std::string digits = std::to_string(i);
    return u"App\\Gone" + std::u16string(digits.begin(), digits.end());
}

// Each change below the key is told once, in the order made, whichever program made it; a
// rolled-back write tells nothing.
TEST(SettingsStoreChangesTest, AReaderLearnsEachChangeSinceItsMarkOnce) {
    SettingsGuard store;
    MakeKey(u"App\\#1");
    MakeKey(u"App\\#2");
    MakeKey(u"App\\#3");
    const SettingsChangeMark start = MarkNow();
    ASSERT_GT(start.KeyId, 0);
    ASSERT_GE(start.Counter, 0);

    WriteNumber(u"App\\#1", 7);
    ASSERT_EQ(DeleteSettingsKey(SettingsCurrentUser, u"App\\#2"), SettingsStatus::Ok);
    MakeKey(u"App\\#4");
    WriteNumber(u"App\\#4\\Deeper", 1);  // below a subkey: the subkey itself is not written
    const Seen first = ChangedSince(start);
    EXPECT_EQ(first.Written, (Names{"#1", "#4"}));
    EXPECT_EQ(first.Deleted, (Names{"#2"}));
    EXPECT_EQ(first.Now.KeyId, start.KeyId);
    EXPECT_GT(first.Now.Counter, start.Counter);

    const Seen nothing = ChangedSince(first.Now);
    EXPECT_TRUE(nothing.Written.empty() && nothing.Deleted.empty());
    EXPECT_EQ(nothing.Now, first.Now);

    // A write that is rolled back leaves neither the key nor the counter changed.
    {
        SettingsTransaction transaction(SettingsCurrentUser, u"App");
        ASSERT_EQ(transaction.Begun(), SettingsStatus::Ok);
        WriteNumber(u"App\\#3", 9);
        ASSERT_EQ(DeleteSettingsKey(SettingsCurrentUser, u"App\\#1"), SettingsStatus::Ok);
        transaction.Rollback();
    }
    const Seen rolledBack = ChangedSince(first.Now);
    EXPECT_TRUE(rolledBack.Written.empty()) << rolledBack.Written.front();
    EXPECT_TRUE(rolledBack.Deleted.empty()) << rolledBack.Deleted.front();
    EXPECT_EQ(rolledBack.Now, first.Now);

    // Another program renames a key: the reader learns the new name written and the old one
    // gone, also when the renamed key is deleted afterwards.
    RunSql(store.Path(), "UPDATE keys SET name = '#9' WHERE name = '#3'");
    const Seen renamed = ChangedSince(first.Now);
    EXPECT_EQ(renamed.Written, (Names{"#9"}));
    EXPECT_EQ(renamed.Deleted, (Names{"#3"}));
    ASSERT_EQ(DeleteSettingsKey(SettingsCurrentUser, u"App\\#9"), SettingsStatus::Ok);
    EXPECT_EQ(ChangedSince(first.Now).Deleted, (Names{"#3", "#9"}));

    // A name deleted and made again is written, not gone.
    const SettingsChangeMark beforeRemake = MarkNow();
    ASSERT_EQ(DeleteSettingsKey(SettingsCurrentUser, u"App\\#4"), SettingsStatus::Ok);
    MakeKey(u"App\\#4");
    const Seen remade = ChangedSince(beforeRemake);
    EXPECT_EQ(remade.Written, (Names{"#4"}));
    EXPECT_TRUE(remade.Deleted.empty());
}

// A key deleted and made again, or another file put in place, is no continuation of what the
// reader holds: nothing is visited and the reader reads the store whole.
TEST(SettingsStoreChangesTest, AnotherKeyOrAnEarlierCounterVisitsNothing) {
    SettingsGuard store;
    MakeKey(u"App\\#1");
    const SettingsChangeMark start = MarkNow();
    ASSERT_EQ(DeleteSettingsKey(SettingsCurrentUser, u"App"), SettingsStatus::Ok);
    MakeKey(u"App\\#2");
    const Seen replaced = ChangedSince(start);
    EXPECT_NE(replaced.Now.KeyId, start.KeyId);
    EXPECT_TRUE(replaced.Written.empty() && replaced.Deleted.empty());

    const SettingsChangeMark later{replaced.Now.KeyId, replaced.Now.Counter + 5};
    const Seen earlier = ChangedSince(later);
    EXPECT_LT(earlier.Now.Counter, later.Counter);
    EXPECT_TRUE(earlier.Written.empty() && earlier.Deleted.empty());
}

// The store keeps the deletions of the counter's last numbers only: a reader whose mark is
// older than what is kept is told to read the store whole, and one within it still learns every
// deletion after its mark.
TEST(SettingsStoreChangesTest, OldDeletionsAreLetGoAndAReaderOlderThanThemReadsWhole) {
    SettingsGuard store;
    MakeKey(u"App\\Old");
    MakeKey(u"App\\Kept");
    const SettingsChangeMark oldest = MarkNow();
    ASSERT_EQ(DeleteSettingsKey(SettingsCurrentUser, u"App\\Old"), SettingsStatus::Ok);

    // More deletions than are kept, in one transaction as a large delete makes them.
    constexpr int Many = store_schema::DeletionsKept + 100;
    {
        SettingsTransaction transaction(SettingsCurrentUser, u"App");
        ASSERT_EQ(transaction.Begun(), SettingsStatus::Ok);
        for (int i = 0; i < Many; ++i)
            MakeKey(GonePath(i));
        for (int i = 0; i < Many; ++i)
            ASSERT_EQ(DeleteSettingsKey(SettingsCurrentUser, GonePath(i)), SettingsStatus::Ok);
        ASSERT_EQ(transaction.Commit(), SettingsStatus::Ok);
    }
    EXPECT_LE(QueryNumber(store.Path(), "SELECT count(*) FROM deleted_keys"),
              store_schema::DeletionsKept);

    const Seen tooOld = ChangedSince(oldest);
    EXPECT_EQ(tooOld.Now.Counter, -1) << "the deletion of Old is no longer kept";
    EXPECT_TRUE(tooOld.Written.empty() && tooOld.Deleted.empty());

    const SettingsChangeMark recent = MarkNow();
    ASSERT_EQ(DeleteSettingsKey(SettingsCurrentUser, u"App\\Kept"), SettingsStatus::Ok);
    const Seen within = ChangedSince({recent.KeyId, recent.Counter - 10});
    EXPECT_EQ(within.Now.Counter, recent.Counter + 1);
    EXPECT_EQ(within.Deleted.size(), 11u);
    EXPECT_EQ(within.Deleted.back(), "Kept");
}

// A file whose counter was made without the floor gets it, and the triggers that keep it, at its
// next write; until then nothing was let go and every deletion is told.
TEST(SettingsStoreChangesTest, ACounterWithoutTheFloorGetsItAtTheNextWrite) {
    SettingsGuard store;
    MakeKey(u"App\\A");
    MakeKey(u"App\\B");
    RunSql(store.Path(),
           "DROP TRIGGER key_deleted; DROP TRIGGER key_written;"
           "ALTER TABLE change_counter DROP COLUMN forgotten;"
           "CREATE TRIGGER key_deleted AFTER DELETE ON keys BEGIN"
           " UPDATE change_counter SET value = value + 1;"
           " INSERT OR REPLACE INTO deleted_keys"
           " VALUES(OLD.id, OLD.parent, OLD.name, (SELECT value FROM change_counter)); END;");
    const SettingsChangeMark start = MarkNow();
    RunSql(store.Path(), "DELETE FROM keys WHERE name = 'A'");
    EXPECT_EQ(ChangedSince(start).Deleted, (Names{"A"}));

    ASSERT_EQ(DeleteSettingsKey(SettingsCurrentUser, u"App\\B"), SettingsStatus::Ok);
    EXPECT_EQ(QueryNumber(store.Path(), "SELECT forgotten FROM change_counter"), 0);
    EXPECT_EQ(ChangedSince(start).Deleted, (Names{"A", "B"}));
}

}  // namespace
}  // namespace fen::platform
