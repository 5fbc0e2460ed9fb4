/*
 * Tests PackedValues on three fronts. Its name order must match SQLite's NOCASE collation. Merge,
 * Find and Remove must keep each name's stored case. Malformed blobs must be refused by every call
 * that builds on them. The helpers read a blob's names in stored order and build blobs by merging
 * into an empty one.
 */
#include "platform/settings/packed_values.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <string>
#include <vector>

namespace fen::platform {
namespace {

// Fails the test when the blob does not read through to its end.
std::vector<std::string> Names(std::string_view packed) {
    std::vector<std::string> names;
    EXPECT_TRUE(PackedValues::ForEach(
        packed, [&names](const SettingsValueView& value) { names.emplace_back(value.Name); }));
    return names;
}

// A merge into an empty blob sorts the values, so they may be given in any order. A later value of
// an equal name replaces an earlier one.
std::string Packed(std::initializer_list<SettingsValueView> values) {
    std::string packed;
    EXPECT_TRUE(PackedValues::Merge({}, std::vector<SettingsValueView>(values), packed));
    return packed;
}

// Export and enumeration order come from this comparison; it must agree on every pair with
// SQLite's NOCASE collation, by which the store's tables order names.
TEST(PackedValuesTest, NamesAreOrderedAsSqliteOrdersThem) {
    // Chosen so that folding to lower case matters. '_' is 0x5F, between 'A' (0x41) and 'a'
    // (0x61), so folded it comes before every letter. '[' likewise. Non-ASCII, empty, prefix and
    // digit names test the byte and length rules.
    const std::vector<std::string> names = {"b",    "A",      "a_",    "A[", "Z", "z1",
                                            "_",    "@x",     "é",     "É",  "",  "Alpha",
                                            "alph", "ALPHAS", "a\x7f", "~",  "0", "9a"};
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    sqlite3_exec(db, "CREATE TABLE t(name TEXT COLLATE NOCASE)", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO t VALUES(?1)", -1, &insert, nullptr);
    for (const std::string& name : names) {
        sqlite3_bind_text(insert, 1, name.data(), static_cast<int>(name.size()), SQLITE_STATIC);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    std::vector<std::string> bySqlite;
    sqlite3_stmt* select = nullptr;
    // rowid breaks ties in insertion order, matching the stable sort below.
    sqlite3_prepare_v2(db, "SELECT name FROM t ORDER BY name, rowid", -1, &select, nullptr);
    while (sqlite3_step(select) == SQLITE_ROW)
        bySqlite.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(select, 0)));
    sqlite3_finalize(select);
    sqlite3_close(db);

    std::vector<std::string> ours = names;
    // stable_sort keeps names the comparison finds equal in the order they were given, as rowid
    // does for SQLite.
    std::stable_sort(ours.begin(), ours.end(), [](const std::string& a, const std::string& b) {
        return PackedValues::CompareNames(a, b) < 0;
    });
    EXPECT_EQ(ours, bySqlite);
}

TEST(PackedValuesTest, WritesReplaceInPlaceAndKeepTheStoredCase) {
    // Given out of order; the merge stores FirstName before Type.
    const std::string stored = Packed({{"Type", 1, "B"}, {"FirstName", 1, "Ann"}});
    EXPECT_EQ(Names(stored), (std::vector<std::string>{"FirstName", "Type"}));

    std::string merged;
    // "DOBDay" is new, so it is inserted with that case. The later "DOBDAY" finds it and replaces
    // only type and data. The result holds "DOBDay" with the data starting 0x04.
    const std::vector<SettingsValueView> writes = {
        {"firstname", 1, "Bea"},
        {"DOBDay", 4, std::string_view("\x03\0\0\0", 4)},
        {"type", 3, ""},
        {"DOBDAY", 4, std::string_view("\x04\0\0\0", 4)}};
    ASSERT_TRUE(PackedValues::Merge(stored, writes, merged));
    EXPECT_EQ(Names(merged), (std::vector<std::string>{"DOBDay", "FirstName", "Type"}));
    SettingsValueView found;
    ASSERT_TRUE(PackedValues::Find(merged, "FIRSTNAME", found));
    EXPECT_EQ(found.Data, "Bea");
    ASSERT_TRUE(PackedValues::Find(merged, "dobday", found));
    EXPECT_EQ(found.Data, std::string_view("\x04\0\0\0", 4));
    ASSERT_TRUE(PackedValues::Find(merged, "Type", found));
    EXPECT_EQ(found.Type, 3u);
    EXPECT_EQ(found.Data, "");
    EXPECT_FALSE(PackedValues::Find(merged, "Type2", found));
    EXPECT_TRUE(PackedValues::IsValid(merged));

    std::string removed;
    bool wasThere = false;
    ASSERT_TRUE(PackedValues::Remove(merged, "DOBDAY", removed, wasThere));
    EXPECT_TRUE(wasThere);
    EXPECT_EQ(Names(removed), (std::vector<std::string>{"FirstName", "Type"}));
    // Nothing matches the second time, so out equals the input byte for byte.
    ASSERT_TRUE(PackedValues::Remove(removed, "DOBDay", merged, wasThere));
    EXPECT_FALSE(wasThere);
    EXPECT_EQ(merged, removed);
}

TEST(PackedValuesTest, MalformedValuesAreRefusedNotRead) {
    const std::string good = Packed({{"A", 1, "xyz"}, {"B", 4, "1234"}});
    struct Case {
        const char* name;
        std::string packed;
    };
    // Some cases break the lengths, the rest keep every length sound but break the order or repeat
    // a name.
    const Case cases[] = {
        {"a header cut short", good.substr(0, 2)},
        {"data running past the end", good.substr(0, good.size() - 1)},
        {"a name longer than the rest", std::string("\x7f\x01\x00\x41", 4)},
        {"a length of more than 32 bits", std::string("\x01\x01\xff\xff\xff\xff\x1f\x41", 8)},
        {"a length that never ends", std::string("\x80\x80\x80\x80\x80\x80\x01", 7)},
        {"names out of order", Packed({{"B", 1, ""}}) + Packed({{"A", 1, ""}})},
        {"a name twice", Packed({{"A", 1, ""}}) + Packed({{"a", 1, ""}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(PackedValues::IsValid(c.packed));
        // Preset so the call has something to overwrite. Only the false results are checked, since
        // out is unspecified on failure.
        std::string out = "untouched";
        bool removed = false;
        const SettingsValueView write{"C", 1, ""};
        // Broken values are never built on, whether the lengths or the order broke them.
        EXPECT_FALSE(PackedValues::Merge(c.packed, std::span(&write, 1), out));
        EXPECT_FALSE(PackedValues::Remove(c.packed, "A", out, removed));
        // What can be read is read in order, each name once.
        std::vector<std::string> readable;
        EXPECT_FALSE(PackedValues::ForEachReadable(
            c.packed,
            [&readable](const SettingsValueView& value) { readable.emplace_back(value.Name); }));
        EXPECT_TRUE(std::is_sorted(readable.begin(), readable.end()));
        EXPECT_EQ(std::adjacent_find(readable.begin(), readable.end()), readable.end());
    }
}

}  // namespace
}  // namespace fen::platform
