/*
 * Exercises the settings store through its public calls, each test on the file named by its own
 * SettingsGuard, and often checks the result by opening that SQLite file directly, as another
 * program would. Refused files are compared byte for byte before and after, so "left untouched"
 * means the exact bytes. BusyTimeoutGuard and LengthLimitGuard change a store setting for one test
 * and restore it when they go out of scope. The tests cover naming rules, value types and sizes,
 * transactions and their rollback, files that are not stores, locks held by another connection,
 * conversion of the row-per-value layout, damaged values, values kept apart from their key's row,
 * and the length limit.
 */
#include "platform/settings/settings_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "platform/settings/packed_values.h"
#include "platform/settings/registry_transfer.h"
#include "platform/settings/settings_transaction.h"
#include "testing/damaged_values.h"
#include "testing/settings_guard.h"
#include "testing/store_sql.h"

namespace fen::platform {
namespace {

// Reads the whole file as raw bytes. A file that cannot be opened yields an empty string, because
// both iterators then stand at end of stream.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Creates or truncates the file and writes the bytes unchanged; binary mode keeps "\n" as one
// byte. An empty string leaves a zero-length file.
void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// Restores the normal busy timeout however the test ends.
class BusyTimeoutGuard {
public:
    explicit BusyTimeoutGuard(int milliseconds) { SetSettingsBusyTimeoutForTesting(milliseconds); }
    // Passing std::nullopt returns to the normal timeout. The deleted copy operations keep a copy
    // from restoring the timeout a second time.
    ~BusyTimeoutGuard() { SetSettingsBusyTimeoutForTesting(std::nullopt); }
    BusyTimeoutGuard(const BusyTimeoutGuard&) = delete;
    BusyTimeoutGuard& operator=(const BusyTimeoutGuard&) = delete;
};

// Stores the int32's four bytes as they lie in memory. Writing 5 reads back as "\x05\0\0\0" in the
// checks below.
SettingsStatus WriteNumber(SettingsKey key, std::u16string_view name, int32_t value) {
    return WriteSettingsValue(key, name, SettingsTypeNumber, &value, sizeof value);
}

// Lists a key's subkeys in enumeration order. The 256-unit buffer holds the longest name, 255
// units, plus its terminator.
std::vector<std::u16string> Subkeys(SettingsKey key) {
    std::vector<std::u16string> names;
    std::array<char16_t, 256> buffer{};
    for (uint32_t index = 0;; ++index) {
        // units goes in as the buffer's capacity and comes back as the name's length, so it is
        // reset on every round.
        uint32_t units = buffer.size();
        // Any status other than Ok ends the list. That is NoMoreItems after the last subkey, but
        // an error also stops the loop and then shows as a shorter list.
        if (EnumerateSettingsSubkey(key, index, buffer.data(), units) != SettingsStatus::Ok) break;
        names.emplace_back(buffer.data(), units);
    }
    return names;
}

TEST(SettingsStoreTest, ReadingNeverCreatesTheFile) {
    SettingsGuard store;
    SettingsKey key = 0;
    // The lookup fails without a file, and the later exists() check proves that it also did not
    // make one.
    EXPECT_EQ(OpenSettingsKey(SettingsCurrentUser, u"Software\\A", key), SettingsStatus::NotFound);
    EXPECT_TRUE(Subkeys(SettingsCurrentUser).empty());
    std::string detail;
    EXPECT_EQ(CheckSettingsStore(detail), SettingsStatus::NotFound);
    EXPECT_FALSE(std::filesystem::exists(store.Path()));
}

TEST(SettingsStoreTest, KeysFormATreeWithCaseInsensitiveNames) {
    SettingsGuard store;
    SettingsKey key = 0;
    // Creates all four levels of the path in one call, and also creates the file, which is checked
    // for mode 0600 below.
    ASSERT_EQ(
        CreateSettingsKey(SettingsCurrentUser, u"Software\\Q\\App\\#2", SettingsAccessAll, key),
        SettingsStatus::Ok);
    EXPECT_EQ(CloseSettingsKey(key), SettingsStatus::Ok);
    // Differs only in ASCII case, so it reuses Software, Q and App and adds only #10.
    ASSERT_EQ(
        CreateSettingsKey(SettingsCurrentUser, u"SOFTWARE\\q\\APP\\#10", SettingsAccessAll, key),
        SettingsStatus::Ok);
    EXPECT_EQ(CloseSettingsKey(key), SettingsStatus::Ok);

    struct stat info {};
    ASSERT_EQ(stat(store.Path().c_str(), &info), 0);
    // Masking with 0777 drops the file-type bits and leaves just the permission bits.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    ASSERT_EQ(OpenSettingsKey(SettingsCurrentUser, u"software\\Q", key), SettingsStatus::Ok);
    // The intermediate key kept the case it was created with.
    EXPECT_EQ(Subkeys(key), std::vector<std::u16string>{u"App"});
    EXPECT_EQ(CloseSettingsKey(key), SettingsStatus::Ok);
    // Only ASCII letters fold: "\u00C4" and "\u00E4" name two keys.
    for (const char16_t* name : {u"Software\\Q\\App\\\u00C4", u"Software\\Q\\App\\\u00E4"}) {
        ASSERT_EQ(CreateSettingsKey(SettingsCurrentUser, name, SettingsAccessAll, key),
                  SettingsStatus::Ok);
        EXPECT_EQ(CloseSettingsKey(key), SettingsStatus::Ok);
    }
    ASSERT_EQ(OpenSettingsKey(SettingsCurrentUser, u"Software\\Q\\App", key), SettingsStatus::Ok);
    // The names come back in character order, not creation order: "#10" comes before "#2" although
    // it was made later, and U+00C4 comes before U+00E4.
    EXPECT_EQ(Subkeys(key), (std::vector<std::u16string>{u"#10", u"#2", u"\u00C4", u"\u00E4"}));

    std::array<char16_t, 3> small{};
    uint32_t units = small.size();
    // Index 0 is "#10": three units plus the terminator need 4, one more than this buffer holds.
    EXPECT_EQ(EnumerateSettingsSubkey(key, 0, small.data(), units), SettingsStatus::BufferTooSmall);
    EXPECT_EQ(CloseSettingsKey(key), SettingsStatus::Ok);
}

TEST(SettingsStoreTest, BadNamesAreRefused) {
    SettingsGuard store;
    struct Case {
        const char* name;
        std::u16string path;
    };
    // The cases are an empty name between two separators, separators at either end, a 256-unit
    // name one past SettingsMaxKeyName, and a high surrogate with no low surrogate after it.
    const Case cases[] = {
        {"empty part", u"Software\\\\A"},
        {"leading separator", u"\\Software"},
        {"trailing separator", u"Software\\"},
        {"256 units", u"Software\\" + std::u16string(256, u'x')},
        {"unpaired surrogate", std::u16string(u"Software\\A") + char16_t(0xD800)},
    };
    for (const Case& c : cases) {
        SettingsKey key = 0;
        EXPECT_EQ(CreateSettingsKey(SettingsCurrentUser, c.path, SettingsAccessAll, key),
                  SettingsStatus::InvalidArgument)
            << c.name;
    }
    SettingsKey key = 0;
    // Exactly 255 units is the upper bound and is accepted. The name is a single part directly
    // under the root.
    ASSERT_EQ(
        CreateSettingsKey(SettingsCurrentUser, std::u16string(255, u'x'), SettingsAccessAll, key),
        SettingsStatus::Ok);
    EXPECT_EQ(CloseSettingsKey(key), SettingsStatus::Ok);
}

TEST(SettingsStoreTest, ValuesKeepTypeBytesAndNameCase) {
    SettingsGuard store;
    SettingsKey key = 0;
    ASSERT_EQ(CreateSettingsKey(SettingsCurrentUser, u"K", SettingsAccessAll, key),
              SettingsStatus::Ok);
    // sizeof includes the terminator: four UTF-16 units, so 8 bytes are stored.
    const char16_t text[] = u"Ann";
    EXPECT_EQ(WriteSettingsValue(key, u"FirstName", SettingsTypeText, text, sizeof text),
              SettingsStatus::Ok);
    // Type 7 is none of the named types and is stored and returned as it is.
    EXPECT_EQ(WriteSettingsValue(key, u"Odd", 7, "\x01\x02\x03", 3), SettingsStatus::Ok);
    // A zero-length value with a null pointer is a real value, distinct from a missing one.
    EXPECT_EQ(WriteSettingsValue(key, u"Empty", 3, nullptr, 0), SettingsStatus::Ok);
    EXPECT_EQ(WriteNumber(key, u"FIRSTNAME", 5), SettingsStatus::Ok);  // same value, new type
    EXPECT_EQ(CloseSettingsKey(key), SettingsStatus::Ok);

    // OpenSettingsKey gives a read-only handle, and the name is matched without regard to case.
    ASSERT_EQ(OpenSettingsKey(SettingsCurrentUser, u"k", key), SettingsStatus::Ok);
    int32_t number = 0;
    uint32_t size = sizeof number;
    uint32_t type = 0;
    EXPECT_EQ(ReadSettingsValue(key, u"firstname", &number, size, &type), SettingsStatus::Ok);
    EXPECT_EQ(number, 5);
    EXPECT_EQ(size, 4u);
    EXPECT_EQ(type, SettingsTypeNumber);

    std::array<char, 8> bytes{};
    size = 2;
    // The 2-byte buffer is smaller than the 3-byte value: the call fails, reports the size it
    // needs, and copies nothing.
    EXPECT_EQ(ReadSettingsValue(key, u"Odd", bytes.data(), size, &type),
              SettingsStatus::BufferTooSmall);
    EXPECT_EQ(size, 3u);
    EXPECT_EQ(bytes[0], 0) << "a failed read copies nothing";
    size = 0;
    // A null buffer only asks for the size. The incoming 0 is not treated as a buffer that is too
    // small.
    EXPECT_EQ(ReadSettingsValue(key, u"Odd", nullptr, size), SettingsStatus::Ok);
    EXPECT_EQ(size, 3u);
    size = bytes.size();
    EXPECT_EQ(ReadSettingsValue(key, u"Empty", bytes.data(), size, &type), SettingsStatus::Ok);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(type, 3u);
    EXPECT_EQ(ReadSettingsValue(key, u"Missing", bytes.data(), size), SettingsStatus::NotFound);
    // Writing through a handle from OpenSettingsKey is refused as InvalidArgument, not as a
    // permission error.
    EXPECT_EQ(WriteNumber(key, u"X", 1), SettingsStatus::InvalidArgument) << "read-only key";
    EXPECT_EQ(CloseSettingsKey(key), SettingsStatus::Ok);

    std::vector<SettingsKeyCopy> tree;
    ASSERT_EQ(CopySettingsTree(SettingsCurrentUser, u"K", tree), SettingsStatus::Ok);
    ASSERT_EQ(tree.size(), 1u);
    // Names sort without regard to case. "FirstName" now holds the number written last, and the
    // text value is gone.
    ASSERT_EQ(tree[0].Values.size(), 3u);  // by name: Empty, FirstName, Odd
    EXPECT_EQ(tree[0].Values[0].Data, "");
    EXPECT_EQ(tree[0].Values[1].Name, "FirstName") << "the first writer's case stays";
    EXPECT_EQ(tree[0].Values[1].Data, std::string("\x05\0\0\0", 4));
    EXPECT_EQ(tree[0].Values[2].Name, "Odd");
}

// Many values in one write land as the same writes one by one would leave them, also beyond one
// statement's worth; a bad name refuses the whole write.
TEST(SettingsStoreTest, ValuesWrittenTogetherAsOneByOne) {
    SettingsGuard store;
    SettingsKey key = 0;
    ASSERT_EQ(CreateSettingsKey(SettingsCurrentUser, u"K", SettingsAccessAll, key),
              SettingsStatus::Ok);
    // N5 exists with 7 before the batch, so the batch must replace it and not add a second value.
    EXPECT_EQ(WriteNumber(key, u"N5", 7), SettingsStatus::Ok);
    std::vector<std::u16string> names;
    std::vector<int32_t> numbers;
    for (int32_t i = 0; i < 20; ++i) {
        // Gives the names NA through NT, holding 0 through 19.
        names.push_back(u"N" + std::u16string(1, static_cast<char16_t>(u'A' + i)));
        numbers.push_back(i);
    }
    // "NF" is never written, so the batch holds 19 letter names, n5 and Empty. N5 becomes 5, and
    // 21 values result.
    names[5] = u"n5";  // an existing value: replaced, keeping its stored case
    std::vector<SettingsValueWrite> writes;
    for (size_t i = 0; i < names.size(); ++i)
        writes.push_back({names[i], SettingsTypeNumber, &numbers[i], sizeof numbers[i]});
    writes.push_back({u"Empty", 3, nullptr, 0});
    EXPECT_EQ(WriteSettingsValues(key, writes), SettingsStatus::Ok);
    EXPECT_EQ(CloseSettingsKey(key), SettingsStatus::Ok);
    // Refused before anything is written, and so, as any refused write, the whole change.
    ASSERT_EQ(CreateSettingsKey(SettingsCurrentUser, u"K", SettingsAccessAll, key),
              SettingsStatus::Ok);
    const SettingsValueWrite bad[] = {{u"Fine", 3, "x", 1},
                                      {std::u16string_view(u"a\0b", 3), 3, "y", 1}};
    EXPECT_EQ(WriteSettingsValues(key, bad), SettingsStatus::InvalidArgument);
    // The refused write spoils the transaction, so the close reports it and rolls everything back.
    EXPECT_EQ(CloseSettingsKey(key), SettingsStatus::InvalidArgument);

    std::vector<SettingsKeyCopy> tree;
    ASSERT_EQ(CopySettingsTree(SettingsCurrentUser, u"K", tree), SettingsStatus::Ok);
    ASSERT_EQ(tree.size(), 1u);
    ASSERT_EQ(tree[0].Values.size(), 21u) << "nothing of the refused write";
    for (const SettingsValueCopy& value : tree[0].Values) {
        if (value.Name == "Empty") {
            EXPECT_EQ(value.Type, 3u);
            EXPECT_EQ(value.Data, "");
            continue;
        }
        int32_t number = -1;
        ASSERT_EQ(value.Data.size(), sizeof number) << value.Name;
        std::memcpy(&number, value.Data.data(), sizeof number);
        if (value.Name == "N5") {
            EXPECT_EQ(number, 5);
            continue;
        }
        // Every other value holds its letter's offset, e.g. "NC" holds 2.
        EXPECT_EQ(number, value.Name[1] - 'A') << value.Name;
    }
}

// Inside one transaction keys are found, created, deleted and created again as outside it.
TEST(SettingsStoreTest, KeysFollowEveryChangeInsideATransaction) {
    SettingsGuard store;
    SettingsKey outer = 0;
    // Keeping this write handle open holds one transaction around every step until outer is
    // closed.
    ASSERT_EQ(CreateSettingsKey(SettingsCurrentUser, u"App", SettingsAccessAll, outer),
              SettingsStatus::Ok);
    SettingsKey key = 0;
    EXPECT_EQ(OpenSettingsKey(SettingsCurrentUser, u"App\\E\\F", key), SettingsStatus::NotFound);
    // Lower-case path: App is found as it is, and E and F are created inside the open transaction.
    ASSERT_EQ(CreateSettingsKey(SettingsCurrentUser, u"app\\e\\f", SettingsAccessAll, key),
              SettingsStatus::Ok);
    EXPECT_EQ(WriteNumber(key, u"V", 1), SettingsStatus::Ok);
    EXPECT_EQ(CloseSettingsKey(key), SettingsStatus::Ok);
    ASSERT_EQ(OpenSettingsKey(SettingsCurrentUser, u"App\\E\\F", key), SettingsStatus::Ok);
    EXPECT_EQ(CloseSettingsKey(key), SettingsStatus::Ok);
    // Deletes E together with F and F's value V, all before the transaction commits.
    EXPECT_EQ(DeleteSettingsKey(SettingsCurrentUser, u"App\\E"), SettingsStatus::Ok);
    EXPECT_EQ(OpenSettingsKey(SettingsCurrentUser, u"App\\E\\F", key), SettingsStatus::NotFound);
    ASSERT_EQ(CreateSettingsKey(SettingsCurrentUser, u"App\\E\\F", SettingsAccessAll, key),
              SettingsStatus::Ok);
    uint32_t size = 0;
    EXPECT_EQ(ReadSettingsValue(key, u"V", nullptr, size), SettingsStatus::NotFound)
        << "a key made again starts empty";
    EXPECT_EQ(CloseSettingsKey(key), SettingsStatus::Ok);
    EXPECT_EQ(CloseSettingsKey(outer), SettingsStatus::Ok);

    std::vector<SettingsKeyCopy> tree;
    ASSERT_EQ(CopySettingsTree(SettingsCurrentUser, u"App", tree), SettingsStatus::Ok);
    // Keys come in creation order after the commit: App, E, then E\F made again.
    ASSERT_EQ(tree.size(), 3u);
    EXPECT_EQ(tree[2].Path, "E\\F");
    EXPECT_TRUE(tree[2].Values.empty());
}

TEST(SettingsStoreTest, DeletingAKeyRemovesEverythingBelowIt) {
    SettingsGuard store;
    SettingsKey key = 0;
    ASSERT_EQ(CreateSettingsKey(SettingsCurrentUser, u"A\\B\\C", SettingsAccessAll, key),
              SettingsStatus::Ok);
    EXPECT_EQ(WriteNumber(key, u"V", 1), SettingsStatus::Ok);
    EXPECT_EQ(CloseSettingsKey(key), SettingsStatus::Ok);
    ASSERT_EQ(CreateSettingsKey(SettingsCurrentUser, u"A\\D", SettingsAccessAll, key),
              SettingsStatus::Ok);
    EXPECT_EQ(CloseSettingsKey(key), SettingsStatus::Ok);

    EXPECT_EQ(DeleteSettingsKey(SettingsCurrentUser, u"a\\b"), SettingsStatus::Ok);
    // After the first delete takes the key, a second delete of it reports NotFound.
    EXPECT_EQ(DeleteSettingsKey(SettingsCurrentUser, u"A\\B"), SettingsStatus::NotFound);
    EXPECT_EQ(OpenSettingsKey(SettingsCurrentUser, u"A\\B\\C", key), SettingsStatus::NotFound);
    std::vector<SettingsKeyCopy> tree;
    ASSERT_EQ(CopySettingsTree(SettingsCurrentUser, u"A", tree), SettingsStatus::Ok);
    // Only A and D remain, because C went with B.
    ASSERT_EQ(tree.size(), 2u);
    EXPECT_EQ(tree[1].Path, "D");
}

// The streaming walk of a key and its direct subkeys sees what the whole-tree walk sees for
// them, in the same order, and counts the subkeys before it visits them.
TEST(SettingsStoreTest, SubkeyWalkMatchesTheTreeWalk) {
    SettingsGuard store;
    SettingsKey key = 0;
    for (const char16_t* path :
         {u"A", u"A\\#2", u"A\\#1\\Deeper", u"A\\#10", u"Other\\#3", u"A\\Empty", u"A\\#Gone"}) {
        ASSERT_EQ(CreateSettingsKey(SettingsCurrentUser, path, SettingsAccessAll, key),
                  SettingsStatus::Ok);
        EXPECT_EQ(WriteNumber(key, u"Z", 1), SettingsStatus::Ok);
        EXPECT_EQ(WriteNumber(key, u"a", 2), SettingsStatus::Ok);
        EXPECT_EQ(CloseSettingsKey(key), SettingsStatus::Ok);
    }
    ASSERT_EQ(DeleteSettingsKey(SettingsCurrentUser, u"A\\#Gone"), SettingsStatus::Ok);
    ASSERT_EQ(CreateSettingsKey(SettingsCurrentUser, u"A\\Empty", SettingsAccessAll, key),
              SettingsStatus::Ok);
    EXPECT_EQ(DeleteSettingsValue(key, u"Z"), SettingsStatus::Ok);
    EXPECT_EQ(DeleteSettingsValue(key, u"a"), SettingsStatus::Ok);
    EXPECT_EQ(CloseSettingsKey(key), SettingsStatus::Ok);

    // Copies each view into owned strings, because the views stay valid only during the call.
    auto record = [](std::vector<SettingsKeyCopy>& into) {
        return [&into](std::string_view path, std::span<const SettingsValueView> values) {
            SettingsKeyCopy copy{std::string(path), {}};
            for (const SettingsValueView& value : values)
                copy.Values.push_back(
                    {std::string(value.Name), value.Type, std::string(value.Data)});
            into.push_back(copy);
        };
    };
    std::vector<SettingsKeyCopy> tree;
    ASSERT_EQ(VisitSettingsTree(SettingsCurrentUser, u"a", record(tree)), SettingsStatus::Ok);
    // Keeps A itself (path "") and its direct subkeys, dropping #1\Deeper, so the two walks can be
    // compared.
    std::erase_if(tree, [](const SettingsKeyCopy& copy) {
        return copy.Path.find('\\') != std::string::npos;
    });
    std::vector<SettingsKeyCopy> subkeys;
    uint64_t counted = 0;
    ASSERT_EQ(VisitSettingsSubkeys(SettingsCurrentUser, u"a", record(subkeys),
                                   [&counted](uint64_t count) { counted = count; }),
              SettingsStatus::Ok);
    ASSERT_EQ(subkeys.size(), tree.size());
    // The count leaves out A itself: "", #2, #1, #10 and Empty are five entries, so 4 is counted.
    EXPECT_EQ(counted, tree.size() - 1);
    for (size_t i = 0; i < tree.size(); ++i) {
        EXPECT_EQ(subkeys[i].Path, tree[i].Path);
        ASSERT_EQ(subkeys[i].Values.size(), tree[i].Values.size()) << tree[i].Path;
        for (size_t v = 0; v < tree[i].Values.size(); ++v) {
            EXPECT_EQ(subkeys[i].Values[v].Name, tree[i].Values[v].Name);
            EXPECT_EQ(subkeys[i].Values[v].Data, tree[i].Values[v].Data);
        }
    }
    EXPECT_EQ(VisitSettingsSubkeys(SettingsCurrentUser, u"Missing", record(subkeys)),
              SettingsStatus::NotFound);
}

TEST(SettingsStoreTest, AFailedWriteUndoesTheWholeTransaction) {
    SettingsGuard store;
    SettingsKey outer = 0;
    ASSERT_EQ(CreateSettingsKey(SettingsCurrentUser, u"App", SettingsAccessAll, outer),
              SettingsStatus::Ok);
    SettingsKey inner = 0;
    // Made through the outer handle, so it joins the transaction that outer began.
    ASSERT_EQ(CreateSettingsKey(outer, u"#1", SettingsAccessAll, inner), SettingsStatus::Ok);
    EXPECT_EQ(WriteNumber(inner, u"DOBDay", 3), SettingsStatus::Ok);
    EXPECT_EQ(DeleteSettingsKey(outer, u"#1"), SettingsStatus::Ok);
    // The handle now names a key that is gone: the write must fail, and so must the commit.
    EXPECT_NE(WriteNumber(inner, u"DOBMonth", 4), SettingsStatus::Ok);
    EXPECT_EQ(WriteNumber(outer, u"Modified", 1), SettingsStatus::Ok);
    // Closing inner succeeds because outer is still open for writing, and outer's close ends the
    // transaction.
    EXPECT_EQ(CloseSettingsKey(inner), SettingsStatus::Ok);
    // Closing the last write handle reports the earlier failed write and rolls back everything,
    // including App's creation.
    EXPECT_NE(CloseSettingsKey(outer), SettingsStatus::Ok);

    SettingsKey key = 0;
    EXPECT_EQ(OpenSettingsKey(SettingsCurrentUser, u"App", key), SettingsStatus::NotFound);
}

TEST(SettingsStoreTest, FilesThatAreNotOurStoreAreNeverTouched) {
    struct Case {
        const char* name;
        std::string bytes;  // written as the file; empty means the SQL below builds it
        const char* sql;
    };
    // The cases are a text file, an SQLite header followed by filler, a database without the
    // store's tables, one with the earlier layout's application_id but another user_version, and a
    // version-1 file with keys but no values table.
    const Case cases[] = {
        {"text file", "Hello, this is not a database.\n", nullptr},
        {"damaged header", std::string("SQLite format 3\0", 16) + std::string(4080, '\x7f'),
         nullptr},
        {"database of another program", "", "CREATE TABLE t(x); INSERT INTO t VALUES(1);"},
        {"other schema version", "",
         "PRAGMA application_id = 1178947150; PRAGMA user_version = 9; CREATE TABLE t(x);"},
        {"earlier version without its values", "",
         "PRAGMA application_id = 1178947150; PRAGMA user_version = 1;"
         " CREATE TABLE keys(id INTEGER PRIMARY KEY, parent INTEGER, name TEXT);"},
    };
    for (const Case& c : cases) {
        SettingsGuard store;
        if (c.sql) {
            // RunStoreSql returning an empty string is what this test takes as success.
            ASSERT_EQ(RunStoreSql(store.Path(), c.sql), "");
        } else {
            WriteFile(store.Path(), c.bytes);
        }
        const std::string before = ReadFile(store.Path());

        SettingsKey key = 0;
        EXPECT_EQ(OpenSettingsKey(SettingsCurrentUser, u"App", key), SettingsStatus::NotAStore)
            << c.name;
        EXPECT_EQ(CreateSettingsKey(SettingsCurrentUser, u"App", SettingsAccessAll, key),
                  SettingsStatus::NotAStore)
            << c.name;
        // A value written straight on the root handle is refused in the same way.
        EXPECT_EQ(WriteNumber(SettingsCurrentUser, u"X", 1), SettingsStatus::NotAStore) << c.name;
        std::string detail;
        EXPECT_EQ(CheckSettingsStore(detail), SettingsStatus::NotAStore) << c.name;
        // The message for the user must name the file it refers to.
        EXPECT_NE(detail.find(store.Path()), std::string::npos) << detail;

        EXPECT_EQ(ReadFile(store.Path()), before) << c.name;
        // No -wal file appears beside it, so the store never opened the file to write.
        EXPECT_FALSE(std::filesystem::exists(store.Path() + "-wal")) << c.name;
    }
}

TEST(SettingsStoreTest, AnEmptyFileBecomesAStore) {
    SettingsGuard store;
    // A zero-length file is taken as a new store, unlike the non-empty foreign files above.
    WriteFile(store.Path(), "");
    SettingsKey key = 0;
    ASSERT_EQ(CreateSettingsKey(SettingsCurrentUser, u"App", SettingsAccessAll, key),
              SettingsStatus::Ok);
    EXPECT_EQ(CloseSettingsKey(key), SettingsStatus::Ok);
    std::string detail;
    EXPECT_EQ(CheckSettingsStore(detail), SettingsStatus::Ok) << detail;
}

TEST(SettingsStoreTest, ALockHeldElsewhereIsReportedNotLost) {
    SettingsGuard store;
    SettingsKey key = 0;
    // The file must already be a store, so that the other connection below opens a real database.
    ASSERT_EQ(CreateSettingsKey(SettingsCurrentUser, u"App", SettingsAccessAll, key),
              SettingsStatus::Ok);
    ASSERT_EQ(CloseSettingsKey(key), SettingsStatus::Ok);

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(store.Path().c_str(), &other), SQLITE_OK);
    // The other connection takes the write lock and holds it until the ROLLBACK below.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        // A 50 ms timeout keeps the test from waiting out the normal one.
        BusyTimeoutGuard timeout(50);
        EXPECT_EQ(CreateSettingsKey(SettingsCurrentUser, u"App\\#1", SettingsAccessAll, key),
                  SettingsStatus::Busy);
        // Readers are not held up by a writer.
        ASSERT_EQ(OpenSettingsKey(SettingsCurrentUser, u"App", key), SettingsStatus::Ok);
        EXPECT_EQ(CloseSettingsKey(key), SettingsStatus::Ok);
    }
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // With the lock released, the same creation goes through, so the Busy was only reported and
    // nothing was left in a bad state.
    ASSERT_EQ(CreateSettingsKey(SettingsCurrentUser, u"App\\#1", SettingsAccessAll, key),
              SettingsStatus::Ok);
    EXPECT_EQ(CloseSettingsKey(key), SettingsStatus::Ok);
}

// A store as version 1 of the program left it: a row per value.
constexpr const char* RowPerValueStoreSql =
    "PRAGMA application_id = 1178947150; PRAGMA user_version = 1; PRAGMA journal_mode = WAL;"
    "CREATE TABLE keys(id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " parent INTEGER REFERENCES keys(id) ON DELETE CASCADE, name TEXT NOT NULL COLLATE NOCASE);"
    "CREATE UNIQUE INDEX keys_by_parent ON keys(parent, name);"
    "CREATE TABLE vals(key INTEGER NOT NULL REFERENCES keys(id) ON DELETE CASCADE,"
    " name TEXT NOT NULL COLLATE NOCASE, type INTEGER NOT NULL, data BLOB NOT NULL,"
    " PRIMARY KEY(key, name)) WITHOUT ROWID;"
    "INSERT INTO keys(id, parent, name) VALUES(1, NULL, 'HKEY_CURRENT_USER'), (2, 1, 'App'),"
    " (3, 2, '#1'), (4, 2, '#2'), (5, 3, 'Sub');"
    "INSERT INTO vals VALUES(2, 'Modified', 4, x'01000000'), (3, 'zeta', 1, x'4100'),"
    " (3, 'Alpha', 3, x''), (3, '_under', 7, x'ff'), (3, 'beta', 1, randomblob(300000)),"
    " (3, 'B2', 4, x'02000000'), (5, 'X', 4, x'03000000');";

TEST(SettingsStoreTest, AStoreOfTheEarlierLayoutIsBroughtUpToDateUnchanged) {
    SettingsGuard store;
    // Builds the version-1 layout with one row per value, including a 300000-byte value and an
    // empty one.
    ASSERT_EQ(RunStoreSql(store.Path(), RowPerValueStoreSql), "");
    // What the rows hold, by key id, in the order the rows' primary key gives.
    std::map<int64_t, std::vector<SettingsValueCopy>> rows;
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(store.Path().c_str(), &db), SQLITE_OK);
        sqlite3_stmt* statement = nullptr;
        ASSERT_EQ(
            sqlite3_prepare_v2(db, "SELECT key, name, type, data FROM vals ORDER BY key, name", -1,
                               &statement, nullptr),
            SQLITE_OK);
        while (sqlite3_step(statement) == SQLITE_ROW) {
            // A zero-length blob comes back as a null pointer, hence the "" fallback.
            const auto* data = static_cast<const char*>(sqlite3_column_blob(statement, 3));
            rows[sqlite3_column_int64(statement, 0)].push_back(
                {reinterpret_cast<const char*>(sqlite3_column_text(statement, 1)),
                 static_cast<uint32_t>(sqlite3_column_int64(statement, 2)),
                 std::string(data ? data : "",
                             static_cast<size_t>(sqlite3_column_bytes(statement, 3)))});
        }
        sqlite3_finalize(statement);
        sqlite3_close(db);
    }

    std::vector<SettingsKeyCopy> tree;
    // The first call on the file converts it. The values checked below show the conversion changed
    // nothing.
    ASSERT_EQ(CopySettingsTree(SettingsCurrentUser, u"App", tree), SettingsStatus::Ok);
    // The expected paths in creation order, each paired with its key id from the fixture's INSERT.
    const std::pair<const char*, int64_t> keys[] = {{"", 2}, {"#1", 3}, {"#2", 4}, {"#1\\Sub", 5}};
    ASSERT_EQ(tree.size(), std::size(keys));
    for (size_t i = 0; i < tree.size(); ++i) {
        SCOPED_TRACE(keys[i].first);
        EXPECT_EQ(tree[i].Path, keys[i].first);
        const std::vector<SettingsValueCopy>& expected = rows[keys[i].second];
        ASSERT_EQ(tree[i].Values.size(), expected.size());
        for (size_t v = 0; v < expected.size(); ++v) {
            EXPECT_EQ(tree[i].Values[v].Name, expected[v].Name);
            EXPECT_EQ(tree[i].Values[v].Type, expected[v].Type);
            EXPECT_EQ(tree[i].Values[v].Data, expected[v].Data);
        }
    }
    EXPECT_EQ(QueryStoreNumber(store.Path(), "PRAGMA user_version"), 2);
    // Converted means version 2 and the vals table dropped.
    EXPECT_EQ(
        QueryStoreNumber(store.Path(), "SELECT count(*) FROM sqlite_schema WHERE name = 'vals'"),
        0);

    // Names keep their stored case when written again, and a value read alone is the same.
    SettingsKey key = 0;
    ASSERT_EQ(CreateSettingsKey(SettingsCurrentUser, u"App\\#1", SettingsAccessAll, key),
              SettingsStatus::Ok);
    // Writes "b2" to the existing "B2", so the stored case must survive a rewrite after
    // conversion.
    EXPECT_EQ(WriteNumber(key, u"b2", 9), SettingsStatus::Ok);
    EXPECT_EQ(CloseSettingsKey(key), SettingsStatus::Ok);
    ASSERT_EQ(CopySettingsTree(SettingsCurrentUser, u"App\\#1", tree), SettingsStatus::Ok);
    ASSERT_EQ(tree.size(), 2u);
    ASSERT_EQ(tree[0].Values.size(), 5u);
    // "_" sorts before letters, as NOCASE folds them to lower case.
    EXPECT_EQ(tree[0].Values[0].Name, "_under");
    // The order is _under, Alpha, B2, beta, zeta. "b2" sorts before "beta" because '2' comes
    // before 'e'.
    EXPECT_EQ(tree[0].Values[2].Name, "B2");
    EXPECT_EQ(tree[0].Values[2].Data, std::string("\x09\0\0\0", 4));
}

TEST(SettingsStoreTest, AnEarlierLayoutThatCannotBeBroughtUpToDateIsLeftAsItWas) {
    SettingsGuard store;
    ASSERT_EQ(RunStoreSql(store.Path(), RowPerValueStoreSql), "");
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(store.Path().c_str(), &other), SQLITE_OK);
    // A lock held elsewhere stops the conversion, which needs to write.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        BusyTimeoutGuard timeout(50);
        SettingsKey key = 0;
        EXPECT_EQ(OpenSettingsKey(SettingsCurrentUser, u"App", key), SettingsStatus::Busy);
        std::string detail;
        EXPECT_EQ(CheckSettingsStore(detail), SettingsStatus::Busy);
        // Busy also names the earlier version as the reason, so the user sees why the store cannot
        // be used.
        EXPECT_NE(detail.find("earlier version"), std::string::npos) << detail;
    }
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(QueryStoreNumber(store.Path(), "PRAGMA user_version"), 1);
    // The file stays in version 1 with all seven value rows.
    EXPECT_EQ(QueryStoreNumber(store.Path(), "SELECT count(*) FROM vals"), 7);

    SettingsKey key = 0;
    // Once the lock is gone, the key opens and its value reads as it was stored.
    ASSERT_EQ(OpenSettingsKey(SettingsCurrentUser, u"App\\#1\\Sub", key), SettingsStatus::Ok);
    int32_t number = 0;
    uint32_t size = sizeof number;
    EXPECT_EQ(ReadSettingsValue(key, u"x", &number, size), SettingsStatus::Ok);
    EXPECT_EQ(number, 3);
    EXPECT_EQ(CloseSettingsKey(key), SettingsStatus::Ok);
}

// Values that do not unpack are never taken for none: reads fail, and writes fail without
// replacing them.
TEST(SettingsStoreTest, DamagedValuesFailAndAreLeftAlone) {
    SettingsGuard store;
    SettingsKey key = 0;
    ASSERT_EQ(CreateSettingsKey(SettingsCurrentUser, u"App", SettingsAccessAll, key),
              SettingsStatus::Ok);
    ASSERT_EQ(WriteNumber(key, u"A", 1), SettingsStatus::Ok);
    ASSERT_EQ(CloseSettingsKey(key), SettingsStatus::Ok);
    // Overwrites App's packed values with four bytes that do not unpack, as another program might.
    ASSERT_EQ(RunStoreSql(store.Path(), "UPDATE keys SET packed = x'05000000' WHERE name = 'App'"),
              "");

    // Opening the key for writing still works. Only calls that touch its values are refused.
    ASSERT_EQ(CreateSettingsKey(SettingsCurrentUser, u"App", SettingsAccessAll, key),
              SettingsStatus::Ok);
    int32_t number = 0;
    uint32_t size = sizeof number;
    EXPECT_EQ(ReadSettingsValue(key, u"A", &number, size), SettingsStatus::Damaged);
    EXPECT_EQ(WriteNumber(key, u"B", 2), SettingsStatus::Damaged);
    EXPECT_EQ(DeleteSettingsValue(key, u"A"), SettingsStatus::Damaged);
    // The refused calls spoil the transaction, so the close fails.
    EXPECT_NE(CloseSettingsKey(key), SettingsStatus::Ok);
    std::vector<SettingsKeyCopy> tree;
    EXPECT_EQ(CopySettingsTree(SettingsCurrentUser, u"App", tree), SettingsStatus::Damaged);
    // The packed column still holds the same 4 bytes.
    EXPECT_EQ(QueryStoreNumber(store.Path(), "SELECT length(packed) FROM keys WHERE name = 'App'"),
              4);
}

// One key whose values another program broke: every other key reads as always, the broken one
// gives what can be read and is named once, and nothing but a deliberate rewrite touches it.
TEST(SettingsStoreTest, DamageStaysWithItsKey) {
    SettingsGuard store;
    // #1, #2 and #3 get 2, 3 and 1 values named A, B, C in turn, holding 0, 1, 2.
    for (const auto& [path, count] : {std::pair{u"App\\#1", 2}, {u"App\\#2", 3}, {u"App\\#3", 1}}) {
        SettingsKey key = 0;
        ASSERT_EQ(CreateSettingsKey(SettingsCurrentUser, path, SettingsAccessAll, key),
                  SettingsStatus::Ok);
        for (int i = 0; i < count; ++i) {
            const std::u16string name(1, static_cast<char16_t>(u'A' + i));
            ASSERT_EQ(WriteNumber(key, name, i), SettingsStatus::Ok);
        }
        ASSERT_EQ(CloseSettingsKey(key), SettingsStatus::Ok);
    }
    // #2's intact bytes, from which each damage case is made.
    const std::string good = ReadPackedValues(store.Path(), "#2");
    for (const DamagedValues& damage : DamageCases(good)) {
        SCOPED_TRACE(damage.Name);
        // Each round overwrites #2's row with the next damaged form, and the refused writes below
        // leave it in place.
        WritePackedValues(store.Path(), "#2", damage.Packed);
        std::vector<std::string> readable;
        // ForEachReadable returns false on damaged bytes. The names it still yields are what the
        // walk should show for #2.
        EXPECT_FALSE(PackedValues::ForEachReadable(
            damage.Packed,
            [&readable](const SettingsValueView& value) { readable.emplace_back(value.Name); }));

        // Told once, just before the key is visited with what can be read.
        std::vector<std::string> events;
        EXPECT_EQ(VisitSettingsSubkeys(
                      SettingsCurrentUser, u"App",
                      [&events](std::string_view path, std::span<const SettingsValueView> values) {
                          std::string event = "visit " + std::string(path) + ":";
                          for (const SettingsValueView& value : values)
                              event += " " + std::string(value.Name);
                          events.push_back(event);
                      },
                      {},
                      [&events](std::string_view path) {
                          events.push_back("damaged " + std::string(path));
                      }),
                  SettingsStatus::Damaged);
        std::string readableEvent = "visit #2:";
        for (const std::string& name : readable)
            readableEvent += " " + name;
        // App itself comes first with an empty path and no values. The other keys read normally on
        // both sides of the damage.
        EXPECT_EQ(events, (std::vector<std::string>{"visit :", "visit #1: A B", "damaged #2",
                                                    readableEvent, "visit #3: A"}));
        std::vector<SettingsKeyCopy> tree;
        EXPECT_EQ(CopySettingsTree(SettingsCurrentUser, u"App", tree), SettingsStatus::Damaged);
        // All four keys are still copied even though the copy reports Damaged.
        EXPECT_EQ(tree.size(), 4u);
        std::string text;
        std::string error;
        EXPECT_EQ(ExportRegistryText(u"App", text, error), SettingsStatus::Damaged);
        EXPECT_NE(error.find("HKEY_CURRENT_USER\\App\\#2 could not be read"), std::string::npos)
            << error;
        // The export goes on past the damaged key, so #3 is still written out.
        EXPECT_NE(text.find("[HKEY_CURRENT_USER\\App\\#3]"), std::string::npos);

        // Reads and writes refuse the key and leave its bytes as they are.
        SettingsKey key = 0;
        ASSERT_EQ(CreateSettingsKey(SettingsCurrentUser, u"App\\#2", SettingsAccessAll, key),
                  SettingsStatus::Ok);
        int32_t number = 0;
        uint32_t size = sizeof number;
        EXPECT_EQ(ReadSettingsValue(key, u"B", &number, size), SettingsStatus::Damaged);
        EXPECT_EQ(WriteNumber(key, u"B", 7), SettingsStatus::Damaged);
        EXPECT_EQ(DeleteSettingsValue(key, u"A"), SettingsStatus::Damaged);
        // The close reports the spoiled transaction as Damaged.
        EXPECT_EQ(CloseSettingsKey(key), SettingsStatus::Damaged);
        EXPECT_EQ(ReadPackedValues(store.Path(), "#2"), damage.Packed);
    }

    // Every value removed, the key takes writes again.
    SettingsKey key = 0;
    ASSERT_EQ(CreateSettingsKey(SettingsCurrentUser, u"App\\#2", SettingsAccessAll, key),
              SettingsStatus::Ok);
    // Removing every value is the one write a damaged key accepts, and after it normal writes work
    // again.
    EXPECT_EQ(DeleteSettingsValues(key), SettingsStatus::Ok);
    EXPECT_EQ(WriteNumber(key, u"B", 7), SettingsStatus::Ok);
    EXPECT_EQ(CloseSettingsKey(key), SettingsStatus::Ok);
    std::vector<SettingsKeyCopy> tree;
    ASSERT_EQ(CopySettingsTree(SettingsCurrentUser, u"App\\#2", tree), SettingsStatus::Ok);
    ASSERT_EQ(tree.size(), 1u);
    ASSERT_EQ(tree[0].Values.size(), 1u);
    EXPECT_EQ(tree[0].Values[0].Name, "B");
}

// A value too large for its key's row gets a row of its own: reads, walks, writes and
// deletions treat it as any other value, and a small write beside it does not copy it.
TEST(SettingsStoreTest, LargeValuesAreKeptApartAndReadAsAnyOther) {
    SettingsGuard store;
    // Both sizes are over the 64 KiB that a value may take within its key's row.
    const std::string large(100000, 'L');
    const std::string larger(200000, 'M');
    auto write = [](SettingsKey key, std::u16string_view name, const std::string& data) {
        return WriteSettingsValue(key, name, 3, data.data(), static_cast<uint32_t>(data.size()));
    };
    // Lists "name=size" for each value of the key at path within App's tree, in the tree's name
    // order.
    auto names = [&store](const char* path) {
        std::vector<SettingsKeyCopy> tree;
        EXPECT_EQ(CopySettingsTree(SettingsCurrentUser, u"App", tree), SettingsStatus::Ok);
        std::string all;
        for (const SettingsKeyCopy& key : tree) {
            if (key.Path != path) continue;
            for (const SettingsValueCopy& value : key.Values)
                all += value.Name + "=" + std::to_string(value.Data.size()) + " ";
        }
        return all;
    };
    SettingsKey key = 0;
    ASSERT_EQ(CreateSettingsKey(SettingsCurrentUser, u"App", SettingsAccessAll, key),
              SettingsStatus::Ok);
    ASSERT_EQ(CloseSettingsKey(key), SettingsStatus::Ok);
    {
        // Rolled back, the change of the file's version goes too.
        SettingsTransaction transaction(SettingsCurrentUser, u"App");
        ASSERT_EQ(transaction.Begun(), SettingsStatus::Ok);
        EXPECT_EQ(write(transaction.Key(), u"Big", large), SettingsStatus::Ok);
        transaction.Rollback();
    }
    EXPECT_EQ(QueryStoreNumber(store.Path(), "PRAGMA user_version"), 2);

    ASSERT_EQ(CreateSettingsKey(SettingsCurrentUser, u"App\\#1", SettingsAccessAll, key),
              SettingsStatus::Ok);
    EXPECT_EQ(WriteNumber(key, u"Alpha", 1), SettingsStatus::Ok);
    EXPECT_EQ(write(key, u"Big", large), SettingsStatus::Ok);
    EXPECT_EQ(WriteNumber(key, u"Zeta", 2), SettingsStatus::Ok);
    // Now over the limit, Alpha moves to its own row and keeps its first-written case.
    EXPECT_EQ(write(key, u"alpha", larger), SettingsStatus::Ok) << "moves apart, keeps its case";
    EXPECT_EQ(CloseSettingsKey(key), SettingsStatus::Ok);
    EXPECT_EQ(QueryStoreNumber(store.Path(), "PRAGMA user_version"), 3);
    // Only Alpha and Big are kept apart, and no packed row is left holding a large value.
    EXPECT_EQ(QueryStoreNumber(store.Path(), "SELECT count(*) FROM apart_values"), 2);
    EXPECT_LT(QueryStoreNumber(store.Path(), "SELECT max(length(packed)) FROM keys"), 100);
    EXPECT_EQ(names("#1"), "Alpha=200000 Big=100000 Zeta=4 ");

    // Read alone, and left out of the walk of subkeys.
    ASSERT_EQ(OpenSettingsKey(SettingsCurrentUser, u"App\\#1", key), SettingsStatus::Ok);
    std::string read(large.size(), '\0');
    uint32_t size = static_cast<uint32_t>(read.size());
    // The name folds case, and ReadSettingsValue gives the whole 100000 bytes from the separate
    // row.
    EXPECT_EQ(ReadSettingsValue(key, u"BIG", read.data(), size), SettingsStatus::Ok);
    EXPECT_EQ(read, large);
    EXPECT_EQ(CloseSettingsKey(key), SettingsStatus::Ok);
    std::string walked;
    EXPECT_EQ(VisitSettingsSubkeys(
                  SettingsCurrentUser, u"App",
                  [&walked](std::string_view path, std::span<const SettingsValueView> values) {
                      for (const SettingsValueView& value : values)
                          walked += std::string(path) + ":" + std::string(value.Name) + " ";
                  }),
              SettingsStatus::Ok);
    // Alpha and Big are left out of the subkey walk, and App itself has no values.
    EXPECT_EQ(walked, "#1:Zeta ");
    std::string text;
    std::string error;
    ASSERT_EQ(ExportRegistryText(u"App", text, error), SettingsStatus::Ok) << error;
    // Export includes values kept apart; 'L' is 0x4c in ASCII.
    EXPECT_NE(text.find("\"Big\"=hex:4c,4c"), std::string::npos);

    // Small again, a value comes back into the row; removed, it is gone.
    ASSERT_EQ(CreateSettingsKey(SettingsCurrentUser, u"App\\#1", SettingsAccessAll, key),
              SettingsStatus::Ok);
    // Written small, Big returns to the row, as the sizes listed below show.
    EXPECT_EQ(WriteNumber(key, u"big", 5), SettingsStatus::Ok);
    EXPECT_EQ(DeleteSettingsValue(key, u"ALPHA"), SettingsStatus::Ok);
    // Deleting the value kept apart removes it, so a second delete finds nothing.
    EXPECT_EQ(DeleteSettingsValue(key, u"ALPHA"), SettingsStatus::NotFound);
    EXPECT_EQ(write(key, u"Huge", larger), SettingsStatus::Ok);
    EXPECT_EQ(CloseSettingsKey(key), SettingsStatus::Ok);
    EXPECT_EQ(names("#1"), "Big=4 Huge=200000 Zeta=4 ");
    ASSERT_EQ(CreateSettingsKey(SettingsCurrentUser, u"App\\#1", SettingsAccessAll, key),
              SettingsStatus::Ok);
    // Removes values kept apart too, so only Huge, written after it, is left.
    EXPECT_EQ(DeleteSettingsValues(key), SettingsStatus::Ok);
    EXPECT_EQ(write(key, u"Huge", larger), SettingsStatus::Ok);
    EXPECT_EQ(CloseSettingsKey(key), SettingsStatus::Ok);
    EXPECT_EQ(names("#1"), "Huge=200000 ");
    {
        // Left for another key and written again in the same transaction, a key still knows
        // its values kept apart.
        SettingsTransaction transaction(SettingsCurrentUser, u"App");
        ASSERT_EQ(transaction.Begun(), SettingsStatus::Ok);
        EXPECT_EQ(write(transaction.Key(), u"Big", large), SettingsStatus::Ok);
        EXPECT_EQ(WriteNumber(transaction.Key(), u"Small", 1), SettingsStatus::Ok);
        // Opening and closing another key inside the transaction does not end it, because the
        // transaction's key stays open.
        SettingsKey other = 0;
        ASSERT_EQ(CreateSettingsKey(transaction.Key(), u"#2", SettingsAccessAll, other),
                  SettingsStatus::Ok);
        EXPECT_EQ(WriteNumber(other, u"X", 1), SettingsStatus::Ok);
        EXPECT_EQ(CloseSettingsKey(other), SettingsStatus::Ok);
        // Replaces the Big kept apart earlier in the same transaction, so only one Big, now 4
        // bytes, is left.
        EXPECT_EQ(WriteNumber(transaction.Key(), u"big", 2), SettingsStatus::Ok);
        EXPECT_EQ(transaction.Commit(), SettingsStatus::Ok);
    }
    EXPECT_EQ(names(""), "Big=4 Small=4 ");
    EXPECT_EQ(DeleteSettingsKey(SettingsCurrentUser, u"App"), SettingsStatus::Ok);
    // Deleting App also removes #1's Huge, so no separate rows remain.
    EXPECT_EQ(QueryStoreNumber(store.Path(), "SELECT count(*) FROM apart_values"), 0);
}

// Restores SQLite's own length limit however the test ends.
class LengthLimitGuard {
public:
    explicit LengthLimitGuard(int bytes) { SetSettingsLengthLimitForTesting(bytes); }
    ~LengthLimitGuard() { SetSettingsLengthLimitForTesting(std::nullopt); }
    LengthLimitGuard(const LengthLimitGuard&) = delete;
    LengthLimitGuard& operator=(const LengthLimitGuard&) = delete;
};

// A change that would pass the most the store takes in one key says so, and changes nothing.
TEST(SettingsStoreTest, AWriteOverTheLengthLimitFailsAsTooLarge) {
    SettingsGuard store;
    // Limits what one key may hold to 20000 bytes for this test.
    const LengthLimitGuard limit(20000);
    const std::string chunk(8000, 'x');
    SettingsKey key = 0;
    ASSERT_EQ(CreateSettingsKey(SettingsCurrentUser, u"App", SettingsAccessAll, key),
              SettingsStatus::Ok);
    EXPECT_EQ(WriteSettingsValue(key, u"A", 3, chunk.data(), static_cast<uint32_t>(chunk.size())),
              SettingsStatus::Ok);
    EXPECT_EQ(WriteSettingsValue(key, u"B", 3, chunk.data(), static_cast<uint32_t>(chunk.size())),
              SettingsStatus::Ok);
    // A and B make 16000 bytes. C would bring the key to 24000, over the 20000 limit.
    EXPECT_EQ(WriteSettingsValue(key, u"C", 3, chunk.data(), static_cast<uint32_t>(chunk.size())),
              SettingsStatus::TooLarge);
    // The close reports TooLarge and rolls back, so even App's creation is undone.
    EXPECT_EQ(CloseSettingsKey(key), SettingsStatus::TooLarge);
    EXPECT_EQ(OpenSettingsKey(SettingsCurrentUser, u"App", key), SettingsStatus::NotFound);
    EXPECT_NE(std::string(SettingsStatusText(SettingsStatus::TooLarge)).find("most"),
              std::string::npos);
}

// An earlier layout with a key too large for one row is refused by name and size, and the file
// is left exactly as it was; the programs then say why instead of showing an empty store.
TEST(SettingsStoreTest, AnEarlierLayoutWithAKeyOverTheLimitIsRefusedByName) {
    SettingsGuard store;
    ASSERT_EQ(RunStoreSql(store.Path(), RowPerValueStoreSql), "");
    // Gives #2 three 150000-byte values, 450000 bytes in one key.
    ASSERT_EQ(RunStoreSql(store.Path(),
                          "INSERT INTO vals VALUES(4, 'a', 3, randomblob(150000)), (4, 'b', 3, "
                          "randomblob(150000)),"
                          " (4, 'c', 3, randomblob(150000));"),
              "");
    const std::string before = ReadFile(store.Path());
    {
        // 450000 bytes exceed the 400000 limit, so #2 cannot be converted into one row.
        const LengthLimitGuard limit(400000);
        std::string detail;
        EXPECT_EQ(CheckSettingsStore(detail), SettingsStatus::TooLarge);
        EXPECT_NE(detail.find("earlier version"), std::string::npos) << detail;
        // The message names the key by its full path and says the file was left as it was.
        EXPECT_NE(detail.find("HKEY_CURRENT_USER\\App\\#2"), std::string::npos) << detail;
        EXPECT_NE(detail.find("add up to"), std::string::npos) << detail;
        EXPECT_NE(detail.find("left untouched"), std::string::npos) << detail;
        SettingsKey key = 0;
        EXPECT_EQ(OpenSettingsKey(SettingsCurrentUser, u"App", key), SettingsStatus::TooLarge);
        EXPECT_EQ(CreateSettingsKey(SettingsCurrentUser, u"App", SettingsAccessAll, key),
                  SettingsStatus::TooLarge);
    }
    // Refusing the conversion leaves the file's bytes and its version 1 unchanged.
    EXPECT_EQ(ReadFile(store.Path()), before);
    EXPECT_EQ(QueryStoreNumber(store.Path(), "PRAGMA user_version"), 1);
}

}  // namespace
}  // namespace fen::platform
