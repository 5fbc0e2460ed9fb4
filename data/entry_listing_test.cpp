/*
 * Checks EntryListing against the entries it is given. One test adds a single entry per case to a
 * fresh listing, takes it sorted and reads it back, expecting the key, sort name, type, date,
 * flags, DaysToGo and AgeAtNext unchanged. The other adds 300 random entries per seed to
 * EntrySortKeys and to two listings, and expects the keys read back in each listing's order to be
 * the keys at the positions EntrySortKeys gives.
 */
#include "data/entry_listing.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "data/entry_sort_keys.h"

namespace fen {
namespace {

// Every field a line shows comes back as it was added, whatever the key and the name hold.
TEST(EntryListingTest, ReadGivesBackWhatWasAdded) {
    // First is the first name of a birthday or the description of an occasion; Last is used only
    // for a birthday, and a Year of 0 means no year of birth.
    struct Case {
        const char* Name;
        EntryType Type;
        const char16_t* Key;
        const char16_t* First;
        const char16_t* Last;
        int32_t Day, Month, Year, Flags, DaysToGo, Age;
    };
    // Each case drives one packing branch. "#999999999" is the longest key IsNumericKey takes (ten
    // characters) and 366 the largest DaysToGo; "#4294967296" has eleven characters, and "#0" and
    // "#012" start with 0, so those keys stay text. Flags of -1 or 7 go apart from the head. An
    // age placing the next occurrence outside this year and the next, or a nonzero age without a
    // year, goes apart, so the cases pass in any year. Year 1900 packs to 1; 1899 packs to 128 +
    // 1899 = 2027, which UnpackedYear turns back into 1899.
    const Case cases[] = {
        {"numbered key", EntryType::Birthday, u"#7", u"Ann", u"Lee", 3, 4, 1990, 3, 0, 36},
        {"largest number", EntryType::Birthday, u"#999999999", u"A", u"", 31, 12, 0, 0, 366, 0},
        {"number past 32 bits", EntryType::Birthday, u"#4294967296", u"A", u"B", 1, 1, 2099, 1, 5,
         -73},
        {"key #0", EntryType::Occasion, u"#0", u"", u"", 1, 1, 0, 4, 10, 0},
        {"leading zero", EntryType::Occasion, u"#012", u"", u"", 29, 2, 0, 0, 1, 0},
        {"named key", EntryType::Birthday, u"Grandma", u"Ada", u"", 28, 2, 1931, 2, 200, 95},
        {"key beyond ASCII", EntryType::Occasion, u"#\u00E9\U0001F382", u"", u"", 9, 9, 2000, 4, 77,
         26},
        {"name beyond ASCII", EntryType::Birthday, u"#3", u"\u00C4rne", u"\u6771\u4EAC", 1, 6, 1950,
         0, 3, 76},
        {"name with a pair", EntryType::Birthday, u"#4", u"\U0001F600x", u"y", 2, 6, 0, 0, 4, 0},
        {"name with lone halves", EntryType::Birthday, u"#5", u"\xD800x\xDC00", u"\xDBFF", 2, 6, 0,
         0, 4, 0},
        {"name ending in a high half", EntryType::Occasion, u"#6", u"a\xD83D", u"", 2, 6, 0, 0, 4,
         0},
        {"all flags", EntryType::Birthday, u"#8", u"Bo", u"", 2, 6, 0, -1, 4, 0},
        {"flags 7", EntryType::Birthday, u"#8", u"Bo", u"", 2, 6, 0, 7, 4, 0},
        {"age of no next occurrence", EntryType::Birthday, u"#9", u"Cy", u"", 5, 5, 1990, 1, 7, 5},
        {"age without a year", EntryType::Occasion, u"#10", u"Do", u"", 5, 5, 0, 0, 7, 3},
        {"year 1900", EntryType::Birthday, u"#11", u"Ed", u"", 5, 5, 1900, 0, 7, 126},
        {"year 1899", EntryType::Birthday, u"#12", u"Flo", u"", 5, 5, 1899, 0, 7, 127},
    };
    for (const Case& c : cases) {
        ReminderEntry entry(c.Type, WideString(c.Key));
        if (c.Type == EntryType::Birthday) {
            entry.FirstName = WideString(c.First);
            entry.LastName = WideString(c.Last);
        } else {
            entry.Description = WideString(c.First);
        }
        entry.DOBDay = c.Day;
        entry.DOBMonth = c.Month;
        entry.DOBYear = c.Year;
        entry.ScheduleFlags = c.Flags;
        entry.DaysToGo = c.DaysToGo;
        entry.AgeAtNext = c.Age;
        // A fresh listing per case, so the entry is the only one and its Entry is the first that
        // TakeSorted returns.
        EntryListing listing;
        listing.Add(entry);
        ASSERT_EQ(listing.Count(), 1u) << c.Name;
        // Type None and an empty key, so the type read back can only come from the packed bits.
        ReminderEntry shown(EntryType::None, {});
        std::u16string name;
        std::string keyText;
        const std::string_view key =
            listing.Read(listing.TakeSorted(EntryOrder::ByPriority).at(0), shown, name, keyText);
        std::string expectedKey;
        // The expected key is encoded the same way Add encodes it before packing.
        WideString::AppendUtf8(entry.EntryKey.View(), expectedKey);
        EXPECT_EQ(key, expectedKey) << c.Name;
        // The sort name must come back unit for unit, lone surrogate halves and a trailing high
        // half included, since each lone half was packed as three bytes of its own and a pair as
        // four.
        EXPECT_EQ(name, entry.SortName().View()) << c.Name;
        EXPECT_EQ(shown.Type, c.Type) << c.Name;
        EXPECT_EQ(shown.DOBDay, c.Day) << c.Name;
        EXPECT_EQ(shown.DOBMonth, c.Month) << c.Name;
        EXPECT_EQ(shown.DOBYear, c.Year) << c.Name;
        EXPECT_EQ(shown.ScheduleFlags, c.Flags) << c.Name;
        EXPECT_EQ(shown.DaysToGo, c.DaysToGo) << c.Name;
        EXPECT_EQ(shown.AgeAtNext, c.Age) << c.Name;
    }
}

// Names that share their first units, differ only in case or past the units a sort key holds,
// are empty, hold units above the ASCII range or halves of a pair, and repeat, so that entries
// tie under both orderings.
const char16_t* const Names[] = {u"",
                                 u"a",
                                 u"A",
                                 u"ab",
                                 u"abcdefgh",
                                 u"abcdefghi",
                                 u"ABCDEFGI",
                                 u"Zoe",
                                 u"\u00C4rne",
                                 u"\uFFFFx",
                                 u"\xD800",
                                 u"\U0001F600",
                                 u"\uE000",
                                 u"person 1234567890",
                                 u"Person 1234567891"};

// The orders EntrySortKeys gives, entries that tie included: the same sort of the same
// sequence with the same comparisons.
TEST(EntryListingTest, OrdersAsTheSortKeysWithTiesWhereTheyPutThem) {
    for (uint32_t seed = 1; seed <= 30; ++seed) {
        std::mt19937 random(seed);
        std::uniform_int_distribution<size_t> pick(0, std::size(Names) - 1);
        // DaysToGo of 0, 90, 180, 270 or 360: five days, all within Add's range of 0 to 366.
        std::uniform_int_distribution<int32_t> days(0, 4);
        std::vector<std::unique_ptr<ReminderEntry>> entries;
        EntrySortKeys keys;
        EntryListing byPriority;
        EntryListing byName;
        for (int i = 0; i < 300; ++i) {
            const bool birthday = i % 3 != 0;
            auto entry = std::make_unique<ReminderEntry>(
                birthday ? EntryType::Birthday : EntryType::Occasion,
                WideString(u"#" + std::u16string(WideString::FromNumber(i + 1).View())));
            entry->FirstName = WideString(birthday ? Names[pick(random)] : u"");
            entry->LastName = WideString(birthday && i % 2 == 0 ? Names[pick(random)] : u"");
            entry->Description = WideString(birthday ? u"" : Names[pick(random)]);
            entry->DOBDay = 1;
            entry->DOBMonth = 1;
            entry->DaysToGo = days(random) * 90;
            keys.Add(*entry);
            byPriority.Add(*entry);
            byName.Add(*entry);
            entries.push_back(std::move(entry));
        }
        const std::vector<uint32_t> priority = keys.Sorted(EntryOrder::ByPriority);
        const struct {
            const char* Name;
            EntryListing& Listing;
            EntryOrder Order;
            std::vector<uint32_t> Expected;
        } cases[] = {
            {"by priority", byPriority, EntryOrder::ByPriority, priority},
            {"by name", byName, EntryOrder::ByName, keys.Sorted(EntryOrder::ByName, priority)}};
        for (const auto& c : cases) {
            std::vector<std::string> listed;
            ReminderEntry shown(EntryType::None, {});
            std::u16string name;
            std::string keyText;
            for (const EntryListing::Entry entry : c.Listing.TakeSorted(c.Order))
                listed.emplace_back(c.Listing.Read(entry, shown, name, keyText));
            std::vector<std::string> expected;
            for (const uint32_t index : c.Expected)
                expected.push_back(entries[index]->EntryKey.ToUtf8());
            ASSERT_EQ(listed, expected) << c.Name << ", seed " << seed;
        }
    }
}

}  // namespace
}  // namespace fen
