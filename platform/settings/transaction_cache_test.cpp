/*
 * Tests TransactionCache in two ways. The first runs lists of steps on a fresh cache and compares
 * a Known snapshot of every answer it gives about one key. The second writes App\Entry in
 * transactions through the settings API while another connection or a rollback changes the store
 * in between, then reads back which value names survive. A key held open keeps one connection, and
 * so one cache, across those transactions, so anything stale it kept would show in the names read.
 * The last test grows one key's values past the bound mid-transaction and checks that nothing
 * written is lost.
 */
#include "platform/settings/transaction_cache.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/settings/packed_values.h"
#include "platform/settings/settings_store.h"
#include "platform/settings/settings_transaction.h"
#include "testing/settings_guard.h"
#include "testing/store_sql.h"

namespace fen::platform {
namespace {

// The ids are only compared by the cache; none of them equals AbsentKey.
constexpr int64_t Root = 1;
constexpr int64_t Entry = 7;
constexpr int64_t OtherEntry = 8;
const std::string SmallValues = "small";
// One byte past MostKnownValuesBytes: the smallest size the cache refuses to keep.
const std::string LargeValues(TransactionCache::MostKnownValuesBytes + 1, 'v');

// What the cache answers about the entry's key.
struct Known {
    std::optional<int64_t> Key;
    std::optional<int64_t> Path;
    bool New = false;
    std::optional<std::string> Values;
    bool operator==(const Known&) const = default;
};

Known KnownKey(int64_t id) {
    Known known;
    known.Key = id;
    return known;
}

Known KnownValues(const std::string& values) {
    Known known;
    known.Values = values;
    return known;
}

// Every question uses the same parent, name, path and id, so the cases differ only in what they
// taught the cache.
Known Ask(TransactionCache& cache) {
    Known known{cache.FindKey(Root, "Entry"), cache.FindPath(Root, u"App\\Entry"),
                cache.IsNewWithoutValues(Entry), std::nullopt};
    if (const auto values = cache.FindValues(Entry)) known.Values = std::string(*values);
    return known;
}

// KeyCreated comes after ValuesWritten because a write clears the new mark; in the other order New
// would read false.
void LearnEverything(TransactionCache& cache) {
    cache.RememberKey(Root, "Entry", Entry);
    cache.RememberPath(Root, u"App\\Entry", Entry);
    cache.ValuesWritten(Entry, SmallValues);
    cache.KeyCreated(Entry);
}

TEST(TransactionCacheTest, KeepsOnlyWhatHoldsInsideTheTransaction) {
    // Key, path, new mark and values all known, as LearnEverything taught them.
    const Known everything{Entry, Entry, true, SmallValues};
    struct Case {
        const char* Name;
        std::function<void(TransactionCache&)> Steps;
        Known Expected;
    };
    const Case cases[] = {
        {"outside a transaction nothing is kept", LearnEverything, Known()},
        {"inside one everything is kept",
         [](TransactionCache& cache) {
             cache.Begin();
             LearnEverything(cache);
         },
         everything},
        {"a key is known by any ASCII case of its name",
         [](TransactionCache& cache) {
             cache.Begin();
             cache.RememberKey(Root, "ENTRY", Entry);
         },
         KnownKey(Entry)},
        {"a key found missing is known to be absent",
         [](TransactionCache& cache) {
             cache.Begin();
             cache.RememberKey(Root, "entry", TransactionCache::AbsentKey);
         },
         KnownKey(TransactionCache::AbsentKey)},
        {"the same name below another key is another key",
         [](TransactionCache& cache) {
             cache.Begin();
             cache.RememberKey(OtherEntry, "Entry", Entry);
         },
         Known()},
        {"a path is known by its exact text only",
         [](TransactionCache& cache) {
             cache.Begin();
             // Lower case here, while Ask looks up the mixed-case path; FindPath compares text
             // exactly, unlike FindKey.
             cache.RememberPath(Root, u"app\\entry", Entry);
         },
         Known()},
        {"a key's first write ends it being new, and its values are kept",
         [](TransactionCache& cache) {
             cache.Begin();
             cache.KeyCreated(Entry);
             // The expectation has New false: the write after KeyCreated cleared the mark.
             cache.ValuesWritten(Entry, SmallValues);
         },
         KnownValues(SmallValues)},
        {"values over the bound are not kept",
         [](TransactionCache& cache) {
             cache.Begin();
             // With no earlier values, the over-bound write leaves nothing to find.
             cache.ValuesWritten(Entry, LargeValues);
         },
         Known()},
        {"large values written over small ones drop the small ones",
         [](TransactionCache& cache) {
             cache.Begin();
             cache.ValuesWritten(Entry, SmallValues);
             cache.ValuesWritten(Entry, LargeValues);
         },
         Known()},
        {"a failed write of the row drops its values",
         [](TransactionCache& cache) {
             cache.Begin();
             cache.ValuesWritten(Entry, SmallValues);
             cache.ValuesUnknown(Entry);
         },
         Known()},
        {"only the key written last keeps its values",
         [](TransactionCache& cache) {
             cache.Begin();
             cache.ValuesWritten(Entry, SmallValues);
             // ValuesKey holds a single id, so writing OtherEntry replaces Entry's values and
             // FindValues(Entry) misses.
             cache.ValuesWritten(OtherEntry, SmallValues);
         },
         Known()},
        {"a commit or a rollback forgets everything, for the next transaction too",
         [](TransactionCache& cache) {
             cache.Begin();
             LearnEverything(cache);
             cache.End();
             cache.Begin();
         },
         Known()},
        {"deleted keys forget everything, and the transaction goes on",
         [](TransactionCache& cache) {
             cache.Begin();
             LearnEverything(cache);
             // Forget leaves Active set, which is why the RememberKey after it is kept.
             cache.Forget();
             cache.RememberKey(Root, "Entry", Entry);
         },
         KnownKey(Entry)},
    };
    for (const Case& test : cases) {
        // A fresh cache for each case, since state carried over would hide an expected nullopt.
        TransactionCache cache;
        test.Steps(cache);
        EXPECT_EQ(Ask(cache), test.Expected) << test.Name;
    }
}

// A large import must not keep every key it made.
TEST(TransactionCacheTest, KeysPastTheBoundStartAfresh) {
    TransactionCache cache;
    cache.Begin();
    for (size_t i = 0; i < TransactionCache::MostKnownKeys; ++i)
        cache.RememberKey(Root, "#" + std::to_string(i), static_cast<int64_t>(i) + 2);
    // MostKnownKeys entries, with ids from 2 to keep clear of AbsentKey and Root, fill the map to
    // the bound without yet clearing it.
    EXPECT_EQ(cache.FindKey(Root, "#0"), 2);
    // This insert finds the map at the bound, clears it all, then inserts, so only Entry remains.
    cache.RememberKey(Root, "Entry", Entry);
    EXPECT_EQ(cache.FindKey(Root, "#0"), std::nullopt);
    EXPECT_EQ(cache.FindKey(Root, "Entry"), Entry);
}

SettingsStatus WriteNumber(SettingsKey key, std::u16string_view name, int32_t value) {
    return WriteSettingsValue(key, name, SettingsTypeNumber, &value, sizeof value);
}

// One transaction that writes name into App\Entry, opened by its whole path; rolled back
// unless commit.
SettingsStatus WriteEntry(std::u16string_view name, bool commit = true) {
    // Statuses are returned rather than asserted, so each caller can add its case name to a
    // failure.
    SettingsTransaction transaction(SettingsCurrentUser, u"App");
    if (transaction.Begun() != SettingsStatus::Ok) return transaction.Begun();
    SettingsKey entry = 0;
    SettingsStatus status =
        CreateSettingsKey(SettingsCurrentUser, u"App\\Entry", SettingsAccessAll, entry);
    if (status != SettingsStatus::Ok) return status;
    status = WriteNumber(entry, name, 1);
    // The key is closed whatever the write returned, before any return.
    CloseSettingsKey(entry);
    if (status != SettingsStatus::Ok) return status;
    if (!commit) {
        // The rolled-back case still reports Ok: the write succeeded and was then taken back.
        transaction.Rollback();
        return SettingsStatus::Ok;
    }
    return transaction.Commit();
}

std::vector<std::string> EntryValueNames() {
    std::vector<SettingsKeyCopy> tree;
    if (CopySettingsTree(SettingsCurrentUser, u"App\\Entry", tree) != SettingsStatus::Ok)
        return {"(App\\Entry cannot be read)"};
    std::vector<std::string> names;
    // tree.front() is the entry itself; only its value names are compared, in the order
    // CopySettingsTree lists them.
    for (const SettingsValueCopy& value : tree.front().Values)
        names.push_back(value.Name);
    return names;
}

// An SQLite blob literal needs the packed bytes as hex, two digits per byte with the high nibble
// first; e.g. byte 0x4F gives "4F".
std::string HexOf(const std::string& bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string hex;
    for (const unsigned char c : bytes) {
        hex += digits[c >> 4];
        hex += digits[c & 15];
    }
    return hex;
}

// Between two transactions another program may change any key, and a rollback takes back what
// the first one did: the second must find the store as it is, not as the first left its cache.
// A key held open keeps the connection, and with it the cache, from one to the other.
TEST(TransactionCacheTest, NothingLearnedOutlivesItsTransaction) {
    struct Case {
        const char* Name;
        std::function<void(const std::string& path)> Between;
        std::vector<std::string> Expected;
    };
    // The row the other program writes holds one number value, Other, packed as the store packs
    // rows.
    std::string otherValues;
    const int32_t five = 5;
    const SettingsValueView other{"Other", SettingsTypeNumber,
                                  std::string_view(reinterpret_cast<const char*>(&five), 4)};
    ASSERT_TRUE(PackedValues::Pack(std::span(&other, 1), otherValues));
    const Case cases[] = {
        {"another program deletes the key",
         [](const std::string& path) {
             // Deleting the row takes First and Seen with it; the next WriteEntry must create the
             // key again rather than use an id learned before.
             EXPECT_EQ(RunStoreSql(path, "DELETE FROM keys WHERE name = 'Entry'"), "");
         },
         {"Second"}},
        {"another program writes its values",
         [&otherValues](const std::string& path) {
             // Replacing the packed column drops First and Seen; had the cache kept the old
             // values, Second would be written over them and Other would be lost.
             const std::string sql =
                 "UPDATE keys SET packed = x'" + HexOf(otherValues) + "' WHERE name = 'Entry'";
             EXPECT_EQ(RunStoreSql(path, sql), "");
         },
         {"Other", "Second"}},
        {"a value written is rolled back",
         [](const std::string&) { EXPECT_EQ(WriteEntry(u"Gone", false), SettingsStatus::Ok); },
         {"First", "Second", "Seen"}},
        {"the key deleted and made again is rolled back",
         [](const std::string&) {
             // The delete and WriteEntry's commit both run inside this outer transaction, and its
             // Rollback takes both back: Gone must not appear and the old names must.
             SettingsTransaction transaction(SettingsCurrentUser, u"App");
             EXPECT_EQ(DeleteSettingsKey(SettingsCurrentUser, u"App\\Entry"), SettingsStatus::Ok);
             EXPECT_EQ(WriteEntry(u"Gone"), SettingsStatus::Ok);
             transaction.Rollback();
         },
         {"First", "Second", "Seen"}},
    };
    for (const Case& test : cases) {
        // A fresh store for each case.
        SettingsGuard store;
        ASSERT_EQ(WriteEntry(u"First"), SettingsStatus::Ok) << test.Name;
        SettingsKey held = 0;
        // Held across the writes that follow, so the connection and its cache that saw Seen are
        // the ones Second's transaction uses.
        ASSERT_EQ(OpenSettingsKey(SettingsCurrentUser, u"App", held), SettingsStatus::Ok);
        // Seen is written while the key is held, so it is the last thing the cache learns before
        // the change in between.
        ASSERT_EQ(WriteEntry(u"Seen"), SettingsStatus::Ok) << test.Name;
        test.Between(store.Path());
        EXPECT_EQ(WriteEntry(u"Second"), SettingsStatus::Ok) << test.Name;
        EXPECT_EQ(EntryValueNames(), test.Expected) << test.Name;
        EXPECT_EQ(CloseSettingsKey(held), SettingsStatus::Ok);
    }
}

// An entry's values grown past the bound while the transaction goes on are read again from
// the row, not taken from what was remembered of them while they were small.
TEST(TransactionCacheTest, ValuesTooLargeToKeepAreReadAgain) {
    SettingsGuard store;
    // 100 bytes past the bound, so the packed values after the Large write are too big to be
    // remembered.
    const std::string large(TransactionCache::MostKnownValuesBytes + 100, 'x');
    {
        SettingsTransaction transaction(SettingsCurrentUser, u"App");
        ASSERT_EQ(transaction.Begun(), SettingsStatus::Ok);
        SettingsKey entry = 0;
        ASSERT_EQ(CreateSettingsKey(transaction.Key(), u"Entry", SettingsAccessAll, entry),
                  SettingsStatus::Ok);
        // A walk inside the transaction writes the entry's row before it reads the rows.
        std::vector<SettingsKeyCopy> tree;
        // Small alone is under the bound and is remembered; after Large is added, the cached
        // values must be dropped, so the final write of Small has to read the row again or Large
        // is lost.
        EXPECT_EQ(WriteNumber(entry, u"Small", 1), SettingsStatus::Ok);
        EXPECT_EQ(CopySettingsTree(entry, u"", tree), SettingsStatus::Ok);
        EXPECT_EQ(WriteSettingsValue(entry, u"Large", SettingsTypeText, large.data(),
                                     static_cast<uint32_t>(large.size())),
                  SettingsStatus::Ok);
        EXPECT_EQ(CopySettingsTree(entry, u"", tree), SettingsStatus::Ok);
        EXPECT_EQ(WriteNumber(entry, u"Small", 2), SettingsStatus::Ok);
        EXPECT_EQ(CloseSettingsKey(entry), SettingsStatus::Ok);
        ASSERT_EQ(transaction.Commit(), SettingsStatus::Ok);
    }
    SettingsKey entry = 0;
    ASSERT_EQ(OpenSettingsKey(SettingsCurrentUser, u"App\\Entry", entry), SettingsStatus::Ok);
    // A buffer of exactly the large value's size, so the stored text must be whole to read back
    // equal.
    std::string read(large.size(), '\0');
    uint32_t size = static_cast<uint32_t>(read.size());
    EXPECT_EQ(ReadSettingsValue(entry, u"Large", read.data(), size), SettingsStatus::Ok);
    EXPECT_TRUE(read == large) << "the large value was lost";
    int32_t small = 0;
    size = sizeof small;
    EXPECT_EQ(ReadSettingsValue(entry, u"Small", &small, size), SettingsStatus::Ok);
    // 2 rather than 1: the last write landed on the row that also holds Large.
    EXPECT_EQ(small, 2);
    EXPECT_EQ(CloseSettingsKey(entry), SettingsStatus::Ok);
}

}  // namespace
}  // namespace fen::platform
