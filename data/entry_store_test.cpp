/*
 * Exercises EntryStore against a settings store that each test sets up with its own SettingsGuard,
 * whose Path() names the backing file. Tests put values in place through RawKey, as another
 * program would, or through a second EntryStore. They then check what loading, key allocation,
 * saving, deletion and catching up do, reading the results back through StoredValues,
 * StoredSubkeys and ModifiedFlag for byte-level comparison. TodayGuard fixes the date that
 * days-to-go and ages are computed from. Several tests open the backing file with sqlite3 to
 * insert odd key names, hold a write lock, or replace a key's packed values with a damage case.
 */
#include "data/entry_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "platform/settings/settings_store.h"
#include "testing/clock_guards.h"
#include "testing/damaged_values.h"
#include "testing/settings_guard.h"

namespace fen {
namespace {

using platform::SettingsCurrentUser;
using platform::SettingsKey;
using platform::SettingsStatus;

// Joins ApplicationKey and a subkey name with a backslash, so u"#1" gives the path of entry #1. A
// name like u"#2\\Nested" reaches a key one level below an entry.
std::u16string EntryPath(std::u16string_view name) {
    return std::u16string(ApplicationKey) + u"\\" + std::u16string(name);
}

// Writes raw values into a key, as another program sharing the application key would.
class RawKey {
public:
    // Constructing the object is enough to leave the key in the store, which is how the tests
    // create empty entry subkeys. A failing status is only recorded as a test failure, and Key
    // then stays 0.
    explicit RawKey(std::u16string_view path) {
        EXPECT_EQ(platform::CreateSettingsKey(SettingsCurrentUser, path,
                                              platform::SettingsAccessAll, Key),
                  SettingsStatus::Ok);
    }
    // RawKey is mostly used as a temporary, so the key is closed at the end of the full
    // expression, after every chained write has run.
    ~RawKey() { EXPECT_EQ(platform::CloseSettingsKey(Key), SettingsStatus::Ok); }
    // Copying is deleted so that exactly one object closes the handle it holds.
    RawKey(const RawKey&) = delete;
    RawKey& operator=(const RawKey&) = delete;

    // Stores the four bytes of the int32 in host order as a number value, the same layout
    // NumberBytes produces for comparisons.
    RawKey& Number(std::u16string_view name, int32_t value) {
        return Bytes(name, platform::SettingsTypeNumber,
                     std::string(reinterpret_cast<char*>(&value), 4));
    }
    RawKey& Text(std::u16string_view name, std::u16string_view text) {
        // Two bytes per UTF-16 unit plus a two-byte terminator, so u"Ann" is stored as 8 bytes.
        std::string bytes(reinterpret_cast<const char*>(text.data()), text.size() * 2);
        bytes.append(2, '\0');
        return Bytes(name, platform::SettingsTypeText, bytes);
    }
    // Writes any bytes under any type code, which lets tests store numbers whose size does not
    // match, such as the one-, two- and five-byte values below. It returns *this so that writes
    // can be chained on one key.
    RawKey& Bytes(std::u16string_view name, uint32_t type, const std::string& bytes) {
        EXPECT_EQ(platform::WriteSettingsValue(Key, name, type, bytes.data(),
                                               static_cast<uint32_t>(bytes.size())),
                  SettingsStatus::Ok);
        return *this;
    }

private:
    // Handle filled by CreateSettingsKey; 0 until then, and it stays 0 if creation fails.
    SettingsKey Key = 0;
};

// One value as read back from the store, with a narrow name, the type code and the raw bytes. The
// defaulted == compares all three fields, which std::find and vector equality rely on.
struct StoredValue {
    std::string Name;
    uint32_t Type;
    std::string Data;
    bool operator==(const StoredValue&) const = default;
};

// gtest calls this to print a StoredValue in failure messages; it shows only the size of the data,
// not its bytes.
void PrintTo(const StoredValue& value, std::ostream* out) {
    *out << value.Name << " (type " << value.Type << ", " << value.Data.size() << " bytes)";
}

// The store keeps no order among a key's values, so they are compared sorted by name.
std::vector<StoredValue> SortedByName(std::vector<StoredValue> values) {
    // Sorts on the name alone; a key cannot hold two values of the same name, so this is enough.
    std::sort(values.begin(), values.end(),
              [](const StoredValue& a, const StoredValue& b) { return a.Name < b.Name; });
    return values;
}

// Copies the tree at path and turns the values of its first key into StoredValues. A failed copy
// gives an empty vector, so a missing key compares equal to a key with no values.
std::vector<StoredValue> StoredValues(std::u16string_view path) {
    std::vector<platform::SettingsKeyCopy> tree;
    if (platform::CopySettingsTree(SettingsCurrentUser, path, tree) != SettingsStatus::Ok)
        return {};
    std::vector<StoredValue> values;
    for (const auto& value : tree.front().Values)
        values.push_back({value.Name, value.Type, value.Data});
    return values;
}

std::string Utf16Bytes(std::u16string_view text) {
    std::string bytes(reinterpret_cast<const char*>(text.data()), text.size() * 2);
    // Same layout as RawKey::Text, so expected values match stored ones byte for byte; u"Birthday"
    // gives 8 × 2 + 2 = 18 bytes.
    return bytes.append(2, '\0');
}

std::string NumberBytes(int32_t value) {
    // Same layout as RawKey::Number.
    return std::string(reinterpret_cast<const char*>(&value), 4);
}

// Returns the first four bytes of the "Modified" value under ApplicationKey as an int32. It
// returns -1 when no such value exists, so a missing flag is told apart from 0 and 1.
int32_t ModifiedFlag() {
    for (const StoredValue& value : StoredValues(ApplicationKey)) {
        if (value.Name == "Modified") {
            int32_t flag = 0;
            std::memcpy(&flag, value.Data.data(), 4);
            return flag;
        }
    }
    return -1;
}

// Lists the names of the direct subkeys of ApplicationKey by index until enumeration stops
// returning Ok. It is empty when the application key cannot be opened.
std::vector<std::u16string> StoredSubkeys() {
    std::vector<std::u16string> names;
    SettingsKey key = 0;
    if (platform::OpenSettingsKey(SettingsCurrentUser, ApplicationKey, key) != SettingsStatus::Ok)
        return names;
    char16_t buffer[256];
    for (uint32_t index = 0;; ++index) {
        // units goes in as the buffer's capacity and comes back as the name's length, so it must
        // be reset before each call.
        uint32_t units = 256;
        if (platform::EnumerateSettingsSubkey(key, index, buffer, units) != SettingsStatus::Ok)
            break;
        names.emplace_back(buffer, units);
    }
    platform::CloseSettingsKey(key);
    return names;
}

// With no application key, LoadAll leaves the store empty with its default periods. The first
// created entry gets #1 with day and month 1, and saving it creates the subkey and sets Modified
// to 1.
TEST(EntryStoreTest, FirstStartWithoutTheApplicationKey) {
    platform::SettingsGuard settings;
    // Fixes the current date, so no day counts depend on when the test runs.
    platform::TodayGuard today(2005, 3, 1);
    EntryStore store;
    store.LoadAll();
    EXPECT_EQ(store.Count(), 0);
    EXPECT_EQ(store.CardReminderPeriod, 7);
    EXPECT_EQ(store.GiftReminderPeriod, 7);
    EXPECT_EQ(store.DisplayPeriod, 14);
    EXPECT_TRUE(store.AlwaysDisplayNext);
    // No file exists after LoadAll, so loading a store that is absent creates nothing.
    EXPECT_FALSE(std::filesystem::exists(settings.Path())) << "loading only reads";

    ReminderEntry* entry = store.CreateBirthday();
    EXPECT_EQ(entry->EntryKey, WideString(u"#1"));
    EXPECT_EQ(entry->DOBDay, 1);
    EXPECT_EQ(entry->DOBMonth, 1);
    entry->SetBirthday(WideString(u"Ann"), WideString(u"Lee"), 5, 3, 1974, true, false);
    ASSERT_TRUE(store.SaveEntry(entry));
    EXPECT_EQ(StoredSubkeys(), std::vector<std::u16string>{u"#1"});
    EXPECT_EQ(ModifiedFlag(), 1);
}

// Allocation reads the digits after the first character of each subkey name, allowing a leading
// blank and a sign, and returns one more than the highest positive number. Zero, negatives and
// names without digits count for nothing. At 2147483647 or beyond 32 bits there is no next number,
// so the lowest unused number is taken: {#1, #2147483647, #3} gives #2.
TEST(EntryStoreTest, NewKeysFollowTheHighestStoredNumber) {
    struct Case {
        const char* name;
        std::vector<std::u16string> subkeys;
        std::u16string expected;
    };
    const Case cases[] = {
        {"gaps are not filled", {u"#1", u"#2", u"#7"}, u"#8"},
        {"zero", {u"#0"}, u"#1"},
        {"negative", {u"#-4"}, u"#1"},
        {"leading blank and sign", {u"# +5"}, u"#6"},
        {"digits end at a letter", {u"#12abc"}, u"#13"},
        {"any first character", {u"x9"}, u"#10"},
        {"no digits", {u"#", u"#abc"}, u"#1"},
        {"one below the top", {u"#2147483646"}, u"#2147483647"},
        // No "one more" exists: the lowest free number is taken, never an existing key.
        {"at the top", {u"#2147483647"}, u"#1"},
        {"at the top with #1 taken", {u"#1", u"#2147483647", u"#3"}, u"#2"},
        {"beyond 32 bits", {u"#1", u"#99999999999"}, u"#2"},
        {"far negative", {u"#-99999999999"}, u"#1"},
    };
    for (const Case& c : cases) {
        // A fresh guard for each case, so no case sees another's subkeys.
        platform::SettingsGuard settings;
        for (const std::u16string& name : c.subkeys)
            RawKey key(EntryPath(name));
        // The store is never loaded, yet it returns #8 for {#1, #2, #7}, so allocation reads the
        // stored subkeys rather than the store's memory.
        EntryStore store;
        EXPECT_EQ(store.AllocateEntryKey(), WideString(c.expected)) << c.name;
    }
}

TEST(EntryStoreTest, AFreedNumberReturnsOnlyWhenItWasTheHighest) {
    platform::SettingsGuard settings;
    EntryStore store;
    for (const char16_t* key : {u"#1", u"#2", u"#7"}) {
        ReminderEntry* entry = store.CreateBirthday(WideString(key));
        entry->SetBirthday(WideString(key), {}, 1, 1, 0, false, false);
        ASSERT_TRUE(store.SaveEntry(entry));
    }
    EXPECT_EQ(store.AllocateEntryKey(), WideString(u"#8"));
    // Entries are held in creation order here, since nothing has sorted them, so At(2) is #7. Once
    // it is deleted, #2 is the highest stored number and the next key is #3.
    ASSERT_TRUE(store.DeleteEntry(store.At(2)));
    EXPECT_EQ(store.AllocateEntryKey(), WideString(u"#3"));
    // An entry that lives only in memory reserves nothing.
    store.CreateOccasion(WideString(u"#40"));
    EXPECT_EQ(store.AllocateEntryKey(), WideString(u"#3"));
}

// Two stores that have saved nothing both hand out #1. When the importer saves its #1, the
// window's unsaved entry with the same key must not remove that subkey on deletion. DeleteEntry
// still reports success, and the importer's key and Modified flag remain.
TEST(EntryStoreTest, AnEntryNeverSavedDeletesNothingStored) {
    platform::SettingsGuard settings;
    EntryStore window;
    EntryStore importer;
    ReminderEntry* mine = window.CreateBirthday();
    ReminderEntry* theirs = importer.CreateBirthday();
    ASSERT_EQ(mine->EntryKey, theirs->EntryKey);
    theirs->SetBirthday(WideString(u"Theirs"), {}, 1, 1, 0, false, false);
    ASSERT_TRUE(importer.SaveEntry(theirs));
    EXPECT_TRUE(window.DeleteEntry(mine));
    EXPECT_EQ(StoredSubkeys(),
              std::vector<std::u16string>{std::u16string(theirs->EntryKey.View())});
    EXPECT_EQ(ModifiedFlag(), 1);
}

// Settings come from the application key, and GiftReminderPeriod keeps its default of 7 when
// absent. Entry #2 shows the field rules: its first name is trimmed, month 14 becomes 12 and year
// 1850 becomes 0. From 1 March 2005 to 31 December is 305 days. Entry #3 is an occasion on 4
// February 1990, so it turns 16 on its next date in 2006. Its TaskText of 128 units is 258 bytes
// with the terminator and is not read.
TEST(EntryStoreTest, LoadingAppliesTheFieldRules) {
    platform::SettingsGuard settings;
    platform::TodayGuard today(2005, 3, 1);
    RawKey(ApplicationKey)
        .Number(u"DisplayPeriod", 30)
        .Number(u"AlwaysDisplayNext", 0)
        .Number(u"CardReminderPeriod", 3)
        .Number(u"Modified", 1);
    RawKey(EntryPath(u"#1")).Number(u"DOBDay", 9);  // no "Type"
    RawKey(EntryPath(u"#2"))
        .Text(u"Type", u"Birthday")
        .Text(u"firstname", u"  Ann ")
        .Number(u"DOBMonth", 14)
        .Number(u"DOBDay", 31)
        .Number(u"DOBYear", 1850)
        .Number(u"LS1", 11)
        .Number(u"LS2", 12)
        .Number(u"Schedule", 3);
    RawKey(EntryPath(u"#3"))
        .Text(u"Type", u"Occasion")
        .Text(u"Description", u"Wedding")
        .Number(u"DOBDay", 4)
        .Number(u"DOBMonth", 2)
        .Number(u"DOBYear", 1990)
        .Number(u"LS1", 21)
        .Number(u"LS2", 22)
        .Text(u"TaskText", std::u16string(128, u'x'));
    RawKey(EntryPath(u"#4"))
        .Text(u"Type", u"birthday")
        .Text(u"FirstName", u"Lower")
        .Bytes(u"DOBDay", platform::SettingsTypeNumber, std::string("\x07\x00", 2))
        .Bytes(u"DOBMonth", platform::SettingsTypeNumber, std::string(5, '\x01'));
    // Value names in any case, as another program may have written them.
    RawKey(EntryPath(u"#5"))
        .Text(u"TYPE", u"Occasion")
        .Text(u"dEsCrIpTiOn", u"Mixed")
        .Number(u"dobday", 5)
        .Number(u"DOBMONTH", 6)
        .Number(u"schedulePERIOD", 9)
        .Text(u"tasktext", u"Call");
    RawKey(EntryPath(u"#2\\Nested")).Text(u"Type", u"Occasion");

    EntryStore store;
    store.LoadAll();
    EXPECT_EQ(store.DisplayPeriod, 30);
    EXPECT_FALSE(store.AlwaysDisplayNext);
    EXPECT_EQ(store.CardReminderPeriod, 3);
    EXPECT_EQ(store.GiftReminderPeriod, 7);
    // Five entries load: #1 to #5. #2\Nested lies one level too deep to count.
    ASSERT_EQ(store.Count(), 5) << "a subkey of a subkey is not an entry";

    std::map<std::u16string, const ReminderEntry*> byKey;
    for (int32_t i = 0; i < store.Count(); ++i)
        byKey[std::u16string(store.At(i)->EntryKey.View())] = store.At(i);

    const ReminderEntry& untyped = *byKey[u"#1"];
    EXPECT_EQ(untyped.Type, EntryType::Birthday);
    EXPECT_TRUE(untyped.DisplayName().IsEmpty());
    EXPECT_EQ(untyped.DOBDay, 1) << "values are not read without a type";
    EXPECT_EQ(untyped.DOBMonth, 1);

    const ReminderEntry& ann = *byKey[u"#2"];
    EXPECT_EQ(ann.FirstName, WideString(u"Ann"));
    EXPECT_EQ(ann.DOBDay, 31);
    EXPECT_EQ(ann.DOBMonth, 12);
    EXPECT_EQ(ann.DOBYear, 0);
    EXPECT_EQ(ann.ScheduleFlags, 3);
    EXPECT_EQ(ann.LS1, 11);
    EXPECT_EQ(ann.LS2, 12);
    EXPECT_EQ(ann.DaysToGo, 305);

    const ReminderEntry& wedding = *byKey[u"#3"];
    EXPECT_EQ(wedding.Type, EntryType::Occasion);
    EXPECT_EQ(wedding.LS1, 21);
    EXPECT_EQ(wedding.LS2, 0) << "occasions never read LS2";
    EXPECT_TRUE(wedding.TaskText.IsEmpty()) << "a text over 256 bytes cannot be read";
    EXPECT_EQ(wedding.SchedulePeriod, 0);
    EXPECT_EQ(wedding.AgeAtNext, 16);

    const ReminderEntry& lower = *byKey[u"#4"];
    // "birthday" in lower case is not the type "Birthday", so the entry is read like one with no
    // Type: no fields at all, and DOBDay keeps 1.
    EXPECT_TRUE(lower.FirstName.IsEmpty()) << "the type name is compared exactly";
    EXPECT_EQ(lower.DOBDay, 1);

    // Value names are matched without regard to case, while the Type value "Occasion" is matched
    // exactly.
    const ReminderEntry& mixed = *byKey[u"#5"];
    EXPECT_EQ(mixed.Description, WideString(u"Mixed"));
    EXPECT_EQ(mixed.TaskText, WideString(u"Call"));
    EXPECT_EQ(mixed.DOBDay, 5);
    EXPECT_EQ(mixed.DOBMonth, 6);
    EXPECT_EQ(mixed.SchedulePeriod, 9);

    // Reading one entry through its own key gives what the whole load gave.
    for (const auto& [key, loaded] : byKey) {
        // The single entry starts as a fresh Birthday with day and month 1, so for the untyped #1
        // it must end equal to what LoadAll gave.
        ReminderEntry single(EntryType::Birthday, loaded->EntryKey);
        single.DOBDay = 1;
        single.DOBMonth = 1;
        store.LoadEntry(&single);
        EXPECT_EQ(single.Type, loaded->Type);
        EXPECT_EQ(single.DisplayName(), loaded->DisplayName());
        EXPECT_EQ(single.Description, loaded->Description);
        EXPECT_EQ(single.TaskText, loaded->TaskText);
        EXPECT_EQ(single.DOBDay, loaded->DOBDay);
        EXPECT_EQ(single.DOBMonth, loaded->DOBMonth);
        EXPECT_EQ(single.DOBYear, loaded->DOBYear);
        EXPECT_EQ(single.ScheduleFlags, loaded->ScheduleFlags);
        EXPECT_EQ(single.LS1, loaded->LS1);
        EXPECT_EQ(single.LS2, loaded->LS2);
    }
}

// Only a raw write to the file can give a key a name with "\\" in it; such a name reads like
// the path of a deeper key and is no entry.
TEST(EntryStoreTest, AKeyNamedWithABackslashIsNoEntry) {
    platform::SettingsGuard settings;
    RawKey(EntryPath(u"#1")).Text(u"Type", u"Birthday").Text(u"FirstName", u"Ann");
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(settings.Path().c_str(), &other), SQLITE_OK);
    // Adds a row to the store's keys table under the same parent as #1, with a name that contains
    // a backslash.
    EXPECT_EQ(sqlite3_exec(other,
                           "INSERT INTO keys(parent, name) SELECT parent, '#2\\x' FROM keys"
                           " WHERE name = '#1'",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(other);

    EntryStore store;
    store.LoadAll();
    // Only #1 loads; the row named with a backslash is not listed as an entry.
    ASSERT_EQ(store.Count(), 1);
    EXPECT_EQ(store.At(0)->EntryKey, WideString(u"#1"));
}

// A number value shorter than four bytes overwrites only the low bytes of the field's starting
// value. DOBDay starts at 1 and becomes 7 from byte 0x07; SchedulePeriod becomes 10 from bytes
// 0x0a 0x00.
TEST(EntryStoreTest, PartialNumbersOverwriteOnlyTheStoredBytes) {
    platform::SettingsGuard settings;
    RawKey(EntryPath(u"#1"))
        .Text(u"Type", u"Occasion")
        .Text(u"Description", u"D")
        .Bytes(u"DOBDay", platform::SettingsTypeNumber, std::string("\x07", 1))
        .Bytes(u"SchedulePeriod", platform::SettingsTypeNumber, std::string("\x0a\x00", 2));
    EntryStore store;
    store.LoadAll();
    ASSERT_EQ(store.Count(), 1);
    EXPECT_EQ(store.At(0)->DOBDay, 7);
    EXPECT_EQ(store.At(0)->SchedulePeriod, 10) << "the two stored bytes replace the low bytes";
}

// A birthday writes exactly Type, FirstName, LastName, the three date values and Schedule. LS1 and
// LS2 are set but never written, an empty LastName is stored as the bare two-byte terminator, and
// the flags false, true are stored as Schedule 2.
TEST(EntryStoreTest, SavingWritesExactlyTheSpecifiedValues) {
    platform::SettingsGuard settings;
    EntryStore store;
    ReminderEntry* birthday = store.CreateBirthday();
    birthday->SetBirthday(WideString(u"Ann"), WideString(), 5, 3, 1974, false, true);
    birthday->LS1 = 5;
    birthday->LS2 = 6;
    ASSERT_TRUE(store.SaveEntry(birthday));
    const std::vector<StoredValue> birthdayValues = {
        {"Type", 1, Utf16Bytes(u"Birthday")}, {"FirstName", 1, Utf16Bytes(u"Ann")},
        {"LastName", 1, Utf16Bytes(u"")},     {"DOBDay", 4, NumberBytes(5)},
        {"DOBMonth", 4, NumberBytes(3)},      {"DOBYear", 4, NumberBytes(1974)},
        {"Schedule", 4, NumberBytes(2)},
    };
    EXPECT_EQ(SortedByName(StoredValues(EntryPath(u"#1"))), SortedByName(birthdayValues));
    EXPECT_EQ(birthdayValues[0].Data.size(), 18u);
    EXPECT_EQ(birthdayValues[1].Data.size(), 8u);

    ReminderEntry* occasion = store.CreateOccasion();
    // Quotes in the description are stored unchanged. The flag false and period 14 give Schedule 0
    // and SchedulePeriod 14.
    occasion->SetOccasion(WideString(u"Wedding \"day\""), 24, 12, 0, false, 14,
                          WideString(u"Cake"));
    ASSERT_TRUE(store.SaveEntry(occasion));
    const std::vector<StoredValue> occasionValues = {
        {"Type", 1, Utf16Bytes(u"Occasion")},
        {"Description", 1, Utf16Bytes(u"Wedding \"day\"")},
        {"DOBDay", 4, NumberBytes(24)},
        {"DOBMonth", 4, NumberBytes(12)},
        {"DOBYear", 4, NumberBytes(0)},
        {"Schedule", 4, NumberBytes(0)},
        {"SchedulePeriod", 4, NumberBytes(14)},
        {"TaskText", 1, Utf16Bytes(u"Cake")},  // kept while no task is scheduled
    };
    EXPECT_EQ(SortedByName(StoredValues(EntryPath(u"#2"))), SortedByName(occasionValues));

    // Values this system does not write stay; the entry's own values are overwritten.
    RawKey(EntryPath(u"#2")).Number(u"LS2", 9);
    occasion->SetBirthday(WideString(u"Bo"), WideString(), 1, 2, 0, false, false);
    ASSERT_TRUE(store.SaveEntry(occasion));
    const std::vector<StoredValue> after = StoredValues(EntryPath(u"#2"));
    // Eleven values remain: the 8 occasion values, the birthday's FirstName and LastName, and the
    // foreign LS2. Description, SchedulePeriod and TaskText stay behind, while Type, the dates and
    // Schedule are overwritten.
    EXPECT_EQ(after.size(), 11u);
    EXPECT_NE(std::find(after.begin(), after.end(), StoredValue{"LS2", 4, NumberBytes(9)}),
              after.end());
    EXPECT_NE(
        std::find(after.begin(), after.end(), StoredValue{"Type", 1, Utf16Bytes(u"Birthday")}),
        after.end());
}

// Each save and each delete sets Modified to 1, even after another writer has reset it to 0.
// Deleting a subkey that is already gone still succeeds, and the entry stays in the store's
// memory.
TEST(EntryStoreTest, EverySaveAndDeleteRaisesModified) {
    platform::SettingsGuard settings;
    EntryStore store;
    ReminderEntry* entry = store.CreateBirthday();
    entry->SetBirthday(WideString(u"Ann"), {}, 1, 1, 0, false, false);
    ASSERT_TRUE(store.SaveEntry(entry));
    EXPECT_EQ(ModifiedFlag(), 1);

    RawKey(ApplicationKey).Number(u"Modified", 0);
    ASSERT_TRUE(store.SaveEntry(entry));
    EXPECT_EQ(ModifiedFlag(), 1);

    ASSERT_TRUE(store.DeleteEntry(entry));
    EXPECT_EQ(ModifiedFlag(), 1) << "already 1 stays 1";
    RawKey(ApplicationKey).Number(u"Modified", 0);
    ASSERT_TRUE(store.DeleteEntry(entry)) << "a subkey that is already gone is not a failure";
    EXPECT_EQ(ModifiedFlag(), 1);
    EXPECT_TRUE(StoredSubkeys().empty());
    EXPECT_EQ(store.Count(), 1) << "DeleteEntry leaves the entry in memory";
}

// Reads a whole file as binary; a file that cannot be opened gives an empty string.
std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A file that is not a settings store loads as empty, with default settings, and allocation still
// starts at #1. SaveEntry, DeleteEntry and MarkModified all fail, and the file's bytes stay
// exactly as they were.
TEST(EntryStoreTest, AnUnreadableStoreIsNeitherLoadedNorOverwritten) {
    platform::SettingsGuard settings;
    {
        std::ofstream out(settings.Path(), std::ios::binary);
        out << "name=value\nnot a settings store\n";
    }
    const std::string before = FileBytes(settings.Path());
    EntryStore store;
    store.LoadAll();
    EXPECT_EQ(store.Count(), 0);
    EXPECT_EQ(store.DisplayPeriod, 14);
    ReminderEntry* entry = store.CreateBirthday();
    EXPECT_EQ(entry->EntryKey, WideString(u"#1"));
    entry->SetBirthday(WideString(u"Ann"), {}, 1, 1, 0, false, false);
    EXPECT_FALSE(store.SaveEntry(entry));
    EXPECT_FALSE(store.DeleteEntry(entry));
    EXPECT_FALSE(store.MarkModified());
    EXPECT_EQ(FileBytes(settings.Path()), before);
}

// A damaged entry loads what can be read beside the others and is named once with its key and
// name. Its key is written only when the user saves the entry, which replaces every value, or
// deletes it; the duplicate test of an import is never run against the store meanwhile.
TEST(EntryStoreTest, ADamagedEntryStaysWithItsKeyUntilSavedOrDeleted) {
    platform::SettingsGuard settings;
    platform::TodayGuard today(2026, 2, 1);
    {
        EntryStore store;
        for (const auto& [key, first] : {std::pair{u"#1", u"John"}, {u"#2", u"Ann"}}) {
            ReminderEntry* entry = store.CreateBirthday(WideString(key));
            entry->SetBirthday(WideString(first), WideString(u"Smith"), 5, 5, 1980, false, false);
            ASSERT_TRUE(store.SaveEntry(entry));
        }
    }
    // Names out of order: every value can still be read once.
    std::string packed = platform::ReadPackedValues(settings.Path(), "#1");
    const std::vector<platform::DamagedValues> cases = platform::DamageCases(packed);
    const auto outOfOrder = std::find_if(cases.begin(), cases.end(), [](const auto& c) {
        return std::string_view(c.Name) == "names out of order";
    });
    ASSERT_NE(outOfOrder, cases.end());
    platform::WritePackedValues(settings.Path(), "#1", outOfOrder->Packed);

    EntryStore store;
    // LoadAll still succeeds with a damaged entry present, and both entries load.
    ASSERT_TRUE(store.LoadAll());
    ASSERT_EQ(store.Count(), 2);
    ASSERT_EQ(store.Damaged().size(), 1u);
    EXPECT_EQ(store.Damaged()[0].Key, WideString(u"#1"));
    // The damage record carries the key and the display name; the display name joins first and
    // last name with a space.
    EXPECT_EQ(store.Damaged()[0].Name, WideString(u"John Smith"));
    // No CatchUp result is given while an entry is damaged, which keeps an import's duplicate test
    // from running against the store.
    EXPECT_FALSE(store.CatchUp().has_value());
    ReminderEntry* john = nullptr;
    for (int32_t i = 0; i < store.Count(); ++i) {
        if (store.At(i)->EntryKey == WideString(u"#1")) john = store.At(i);
    }
    ASSERT_NE(john, nullptr);
    EXPECT_EQ(john->DOBYear, 1980);

    // A save of another entry leaves the damaged key as it is.
    ReminderEntry* ann = store.At(store.At(0) == john ? 1 : 0);
    ann->DOBDay = 9;
    ASSERT_TRUE(store.SaveEntry(ann));
    // Saving Ann leaves #1's packed bytes identical to the damaged ones.
    EXPECT_EQ(platform::ReadPackedValues(settings.Path(), "#1"), outOfOrder->Packed);

    // The user's save writes the entry whole.
    john->DOBDay = 7;
    // Saving John rewrites every value of #1 and clears the damage record; a fresh load then finds
    // no damage and CatchUp gives a result again.
    ASSERT_TRUE(store.SaveEntry(john));
    EXPECT_TRUE(store.Damaged().empty());
    EntryStore reloaded;
    ASSERT_TRUE(reloaded.LoadAll());
    EXPECT_TRUE(reloaded.Damaged().empty());
    EXPECT_TRUE(reloaded.CatchUp().has_value());
    int32_t johnDay = 0;
    for (int32_t i = 0; i < reloaded.Count(); ++i) {
        if (reloaded.At(i)->EntryKey == WideString(u"#1")) johnDay = reloaded.At(i)->DOBDay;
    }
    EXPECT_EQ(johnDay, 7);
}

// A damaged application key (the settings) does not stop the entries: each save, edit and
// deletion of an entry is stored, and the damaged key is left as it is, for every kind of
// damage.
TEST(EntryStoreTest, ADamagedApplicationKeyLeavesTheEntriesWritable) {
    platform::TodayGuard today(2026, 2, 1);
    // Two entries and a setting; the application key's packed values.
    auto storeTwo = [] {
        EntryStore store;
        for (const auto& [key, first] : {std::pair{u"#1", u"John"}, {u"#2", u"Ann"}}) {
            ReminderEntry* entry = store.CreateBirthday(WideString(key));
            entry->SetBirthday(WideString(first), WideString(u"Smith"), 5, 5, 1980, false, false);
            EXPECT_TRUE(store.SaveEntry(entry));
        }
        RawKey(ApplicationKey).Number(u"DisplayPeriod", 21);
        return platform::ReadPackedValues(platform::SettingsStorePath(), "Marrowby");
    };
    std::string good;
    {
        platform::SettingsGuard settings;
        good = storeTwo();
    }
    for (const platform::DamagedValues& damage : platform::DamageCases(good)) {
        SCOPED_TRACE(damage.Name);
        platform::SettingsGuard settings;
        // Rebuilding must give the same bytes as the baseline, so each damage variant applies to
        // the same layout it was made from.
        ASSERT_EQ(storeTwo(), good);
        platform::WritePackedValues(settings.Path(), "Marrowby", damage.Packed);
        EntryStore store;
        ASSERT_TRUE(store.LoadAll());
        ASSERT_EQ(store.Count(), 2);
        ASSERT_EQ(store.Damaged().size(), 1u);
        // The damage lies in the application key, not in an entry, so the record has no entry key.
        EXPECT_TRUE(store.Damaged()[0].Key.IsEmpty());
        // The entries are whole: a duplicate test may run against them.
        EXPECT_TRUE(store.CatchUp().has_value());

        ReminderEntry* added = store.CreateBirthday();
        added->SetBirthday(WideString(u"Bob"), WideString(u"Ray"), 1, 2, 1990, false, false);
        EXPECT_TRUE(store.SaveEntry(added));
        ReminderEntry* edited = store.At(store.At(0) == added ? 1 : 0);
        edited->DOBDay = 9;
        EXPECT_TRUE(store.SaveEntry(edited));
        const WideString editedKey = edited->EntryKey;
        ReminderEntry* deleted = nullptr;
        for (int32_t i = 0; i < store.Count(); ++i) {
            if (store.At(i) != added && store.At(i) != edited) deleted = store.At(i);
        }
        ASSERT_NE(deleted, nullptr);
        EXPECT_TRUE(store.DeleteEntry(deleted));
        // Adding, editing and deleting entries leave the damaged application key byte for byte as
        // it was.
        EXPECT_EQ(platform::ReadPackedValues(settings.Path(), "Marrowby"), damage.Packed);

        EntryStore reloaded;
        ASSERT_TRUE(reloaded.LoadAll());
        // Two entries remain after the reload: the added Bob and the edited one, while the deleted
        // entry is gone. The damage record is still there.
        ASSERT_EQ(reloaded.Count(), 2);
        EXPECT_EQ(reloaded.Damaged().size(), 1u);
        for (int32_t i = 0; i < reloaded.Count(); ++i) {
            const ReminderEntry* entry = reloaded.At(i);
            if (entry->EntryKey == editedKey) {
                EXPECT_EQ(entry->DOBDay, 9);
            } else {
                EXPECT_EQ(entry->FirstName, WideString(u"Bob"));
            }
        }
    }
}

// Another connection holds a write lock, and the busy timeout is cut to 50 ms so the store gives
// up quickly. Both the save and the delete fail. The reload still shows Ann, so the failed save
// left none of Bob's values behind.
TEST(EntryStoreTest, ASaveBlockedByAnotherWriterFailsWhole) {
    platform::SettingsGuard settings;
    EntryStore store;
    ReminderEntry* entry = store.CreateBirthday();
    entry->SetBirthday(WideString(u"Ann"), {}, 1, 1, 0, false, false);
    ASSERT_TRUE(store.SaveEntry(entry));

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(settings.Path().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    platform::SetSettingsBusyTimeoutForTesting(50);
    entry->SetBirthday(WideString(u"Bob"), {}, 1, 1, 0, false, false);
    EXPECT_FALSE(store.SaveEntry(entry));
    EXPECT_FALSE(store.DeleteEntry(entry));
    // Clears the test timeout before the lock is released, so later tests do not run with it.
    platform::SetSettingsBusyTimeoutForTesting(std::nullopt);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    EntryStore reloaded;
    reloaded.LoadAll();
    ASSERT_EQ(reloaded.Count(), 1);
    EXPECT_EQ(reloaded.At(0)->FirstName, WideString(u"Ann"));
}

// Creates an unsaved birthday with the given names; every call uses the key #1, and the tests that
// call it save nothing.
ReminderEntry* AddBirthday(EntryStore& store, const char16_t* first, const char16_t* last) {
    ReminderEntry* entry = store.CreateBirthday(WideString(u"#1"));
    entry->FirstName = WideString(first);
    entry->LastName = WideString(last);
    return entry;
}

// Duplicates are found by comparing exact display names within one entry type. "Ann Lee" with an
// empty last name matches "Ann" "Lee", a change of case does not match, and an occasion named like
// the birthday is accepted. An entry with no name at all gives NameMissing.
TEST(EntryStoreTest, DuplicatesCompareDisplayNamesExactly) {
    EntryStore store;
    AddBirthday(store, u"Ann", u"Lee");
    ReminderEntry* wedding = store.CreateOccasion(WideString(u"#2"));
    wedding->Description = WideString(u"Wedding");
    struct Case {
        const char* name;
        EntryType type;
        const char16_t* first;
        const char16_t* last;
        const char16_t* description;
        ValidationResult expected;
    };
    const Case cases[] = {
        {"names split differently", EntryType::Birthday, u"Ann Lee", u"", u"",
         ValidationResult::Duplicate},
        {"case differs", EntryType::Birthday, u"ann", u"lee", u"", ValidationResult::Ok},
        {"occasion named like the birthday", EntryType::Occasion, u"", u"", u"Ann Lee",
         ValidationResult::Ok},
        {"same occasion", EntryType::Occasion, u"", u"", u"Wedding", ValidationResult::Duplicate},
        {"no name", EntryType::Birthday, u"", u"", u"", ValidationResult::NameMissing},
    };
    for (const Case& c : cases) {
        ReminderEntry* entry = c.type == EntryType::Birthday
                                   ? store.CreateBirthday(WideString(u"#9"))
                                   : store.CreateOccasion(WideString(u"#9"));
        entry->FirstName = WideString(c.first);
        entry->LastName = WideString(c.last);
        entry->Description = WideString(c.description);
        EXPECT_EQ(store.CheckEntry(entry), c.expected) << c.name;
        // Each candidate is removed again, so the next case is checked only against Ann Lee and
        // the wedding.
        store.RemoveEntry(entry);
    }
    // An entry is not counted as a duplicate of itself.
    EXPECT_EQ(store.CheckEntry(store.At(0)), ValidationResult::Ok) << "not a duplicate of itself";
}

// PriorityLess orders by DaysToGo and falls back to NameLess when the counts are equal. NameLess
// compares lower-cased names by code unit, and U+00C4 is not lowered, so it sorts after "z". Equal
// names give false in both directions, so the order stays strict.
TEST(EntryStoreTest, OrderingsByDaysAndLowerCasedNames) {
    EntryStore store;
    auto make = [&store](const char16_t* name, int32_t days) {
        ReminderEntry* entry = AddBirthday(store, name, u"");
        entry->DaysToGo = days;
        return entry;
    };
    struct Case {
        const char* name;
        const ReminderEntry* a;
        const ReminderEntry* b;
        bool priorityLess;
        bool nameLess;
    };
    const ReminderEntry* zoe = make(u"Zoe", 10);
    const ReminderEntry* arne = make(u"\u00C4rne", 10);  // the accented capital stays upper
    const ReminderEntry* adam = make(u"adam", 3);
    const ReminderEntry* bob = make(u"Bob", 3);
    const ReminderEntry* ann = make(u"Ann", 10);
    const ReminderEntry* anna = make(u"Anna", 3);
    const ReminderEntry* annLower = make(u"ann", 10);
    const Case cases[] = {
        {"fewer days first whatever the name", bob, zoe, true, true},
        {"more days later", zoe, adam, false, false},
        {"Zoe before \u00C4rne", zoe, arne, true, true},
        {"adam before Bob", adam, bob, true, true},
        {"prefix first", ann, anna, false, true},
        {"equal lower-cased names", ann, annLower, false, false},
        {"equal the other way", annLower, ann, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EntryStore::PriorityLess(c.a, c.b), c.priorityLess) << c.name;
        EXPECT_EQ(EntryStore::NameLess(c.a, c.b), c.nameLess) << c.name;
    }
}

// On 15 June 2005, carl (15 June) is 0 days away; Adam, Zoe and Ärne (20 June) are 5; the unnamed
// entry (1 January) is 200; Bea and bob (14 June) are 364. Loading the same store gives 7 entries,
// not 14, so LoadAll replaces what the store held.
TEST(EntryStoreTest, LoadAndRecomputeSortByPriority) {
    platform::SettingsGuard settings;
    platform::TodayGuard today(2005, 6, 15);
    EntryStore store;
    const struct {
        const char16_t* name;
        int32_t day, month;
    } rows[] = {{u"Zoe", 20, 6},  {u"\u00C4rne", 20, 6}, {u"bob", 14, 6}, {u"Adam", 20, 6},
                {u"carl", 15, 6}, {u"", 1, 1},           {u"Bea", 14, 6}};
    for (const auto& row : rows) {
        ReminderEntry* entry = store.CreateBirthday();
        entry->SetBirthday(WideString(row.name), {}, row.day, row.month, 0, false, false);
        ASSERT_TRUE(store.SaveEntry(entry));
    }
    store.LoadAll();
    ASSERT_EQ(store.Count(), 7);
    std::vector<std::u16string> names;
    for (int32_t i = 0; i < store.Count(); ++i)
        names.emplace_back(store.At(i)->FirstName.View());
    EXPECT_EQ(names, (std::vector<std::u16string>{u"carl", u"Adam", u"Zoe", u"\u00C4rne", u"",
                                                  u"Bea", u"bob"}));

    // On 21 June, 1 January is 194 days away and 14 June is 358, so the unnamed entry moves to the
    // front. The loop checks that the order never decreases.
    today.Set({2005, 6, 21});
    store.RecomputeAll();
    names.clear();
    for (int32_t i = 0; i < store.Count(); ++i)
        names.emplace_back(store.At(i)->FirstName.View());
    EXPECT_EQ(names.front(), u"") << "1 January is now nearer than 14 June";
    for (int32_t i = 1; i < store.Count(); ++i) {
        EXPECT_FALSE(EntryStore::PriorityLess(store.At(i), store.At(i - 1))) << i;
    }
}

// CatchUp takes up in one read what another program stored: a changed entry keeps its object,
// a deleted one is handed back, new ones are appended. The store it read leaves empty places
// where the entries it handed over were, and its teardown must pass over them.
TEST(EntryStoreTest, CatchUpTakesUpWhatAnotherProgramStored) {
    platform::SettingsGuard settings;
    platform::TodayGuard today(2005, 6, 15);
    EntryStore mine;
    // The deleted entry has the lower key: a new entry may take the highest one again.
    ReminderEntry* deleted = mine.CreateOccasion();
    deleted->SetOccasion(WideString(u"Party"), 3, 4, 0, false, 7, {});
    ASSERT_TRUE(mine.SaveEntry(deleted));
    ReminderEntry* kept = mine.CreateBirthday();
    kept->SetBirthday(WideString(u"Ann"), {}, 1, 2, 0, false, false);
    ASSERT_TRUE(mine.SaveEntry(kept));
    constexpr int32_t Added = 20;
    {
        EntryStore other;
        ASSERT_TRUE(other.LoadAll());
        // Goes backwards because RemoveEntry takes entries out of the store, and going down keeps
        // the indices still to visit valid.
        for (int32_t i = other.Count() - 1; i >= 0; --i) {
            ReminderEntry* entry = other.At(i);
            if (entry->EntryKey == kept->EntryKey) {
                entry->FirstName = WideString(u"Anne");
                ASSERT_TRUE(other.SaveEntry(entry));
            } else {
                ASSERT_TRUE(other.DeleteEntry(entry));
                // DeleteEntry removes only the stored subkey; RemoveEntry then drops the object
                // from the other store's memory.
                other.RemoveEntry(entry);
            }
        }
        for (int32_t i = 0; i < Added; ++i) {
            ReminderEntry* entry = other.CreateBirthday();
            entry->SetBirthday(WideString(u"New ") + WideString::FromNumber(i), {}, 5, 6, 0, false,
                               false);
            ASSERT_TRUE(other.SaveEntry(entry));
        }
    }
    const std::optional<EntryStore::CaughtUp> caught = mine.CatchUp();
    ASSERT_TRUE(caught.has_value());
    // Exactly one entry comes back as gone, and it is the same object the store created.
    EXPECT_EQ(caught->Gone, std::vector<ReminderEntry*>{deleted});
    EXPECT_EQ(kept->FirstName, WideString(u"Anne")) << "the object stays and takes the change";
    // 2 + 20 = 22: the kept entry, the deleted one still held, and the 20 entries appended from
    // the other program.
    EXPECT_EQ(mine.Count(), 2 + Added) << "the deleted entry stays for the caller to remove";
}

}  // namespace
}  // namespace fen
