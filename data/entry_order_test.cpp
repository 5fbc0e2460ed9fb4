/*
 * Tests the ordering helpers against the store and the sort keys. Random entries sorted by
 * SortedPositions must form a permutation that PriorityLess or NameLess finds sorted. Hand-built
 * lists must get the expected InStrictOrder answer and come out of SortEntries and SortedPositions
 * exactly as EntrySortKeys orders them, ties included.
 */
#include "data/entry_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "data/entry_sort_keys.h"
#include "data/entry_store.h"

namespace fen {
namespace {

// Names that share their first units, differ only in case or past the units a sort key holds,
// are empty, or hold units above the ASCII range, where a packed prefix could go wrong.
const char16_t* const Names[] = {u"",
                                 u"a",
                                 u"A",
                                 u"ab",
                                 u"abc",
                                 u"abcd",
                                 u"abcde",
                                 u"abcdf",
                                 u"ABCDE",
                                 u"Zoe",
                                 u"\u00C4rne",
                                 u"\uFFFFx",
                                 u"\xD800",
                                 u"person 12",
                                 u"Person 13",
                                 u"person 1234567890",
                                 u"Person 1234567891",
                                 u"PERSON 12345678"};

// Entries alternate between birthday and occasion, each with a first name and a description
// whatever its type and a last name every third, all keyed "#1", with DaysToGo from 0 to 3 so that
// days often tie.
std::vector<std::unique_ptr<ReminderEntry>> RandomEntries(uint32_t seed, size_t count) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<size_t> name(0, std::size(Names) - 1);
    std::uniform_int_distribution<int32_t> days(0, 3);
    std::vector<std::unique_ptr<ReminderEntry>> entries;
    for (size_t i = 0; i < count; ++i) {
        const bool birthday = i % 2 == 0;
        auto entry = std::make_unique<ReminderEntry>(
            birthday ? EntryType::Birthday : EntryType::Occasion, WideString(u"#1"));
        entry->FirstName = WideString(Names[name(random)]);
        entry->LastName = WideString(i % 3 == 0 ? Names[name(random)] : u"");
        entry->Description = WideString(Names[name(random)]);
        entry->DaysToGo = days(random);
        entries.push_back(std::move(entry));
    }
    return entries;
}

// Whatever the names, the positions put the entries in the order of the store's orderings.
TEST(EntryOrderTest, PositionsFollowTheStoresOrderings) {
    struct Case {
        const char* Name;
        EntryOrder Order;
        bool (*Less)(const ReminderEntry*, const ReminderEntry*);
    };
    const Case cases[] = {
        {"by priority", EntryOrder::ByPriority, EntryStore::PriorityLess},
        {"by name", EntryOrder::ByName, EntryStore::NameLess},
    };
    for (const Case& c : cases) {
        for (uint32_t seed = 1; seed <= 20; ++seed) {
            const auto owned = RandomEntries(seed, 60);
            std::vector<const ReminderEntry*> entries;
            for (const auto& entry : owned)
                entries.push_back(entry.get());
            const std::vector<uint32_t> positions = SortedPositions(entries, c.Order);
            // Sorted positions equal to 0, 1, 2 and so on show that each entry appears exactly
            // once.
            std::vector<uint32_t> seen = positions;
            std::sort(seen.begin(), seen.end());
            for (uint32_t i = 0; i < seen.size(); ++i)
                ASSERT_EQ(seen[i], i) << c.Name << ": not each entry once";
            std::vector<const ReminderEntry*> sorted;
            for (const uint32_t position : positions)
                sorted.push_back(entries[position]);
            // is_sorted with a strict comparison lets tied entries stand in either order, as
            // SortedPositions allows.
            EXPECT_TRUE(std::is_sorted(sorted.begin(), sorted.end(), c.Less))
                << c.Name << ", seed " << seed;
        }
    }
    // An empty list is strictly ordered, so identity positions of length zero come back.
    EXPECT_TRUE(SortedPositions({}, EntryOrder::ByName).empty());
}

// A hand-written entry; MakeEntries sets all three texts whatever Type is and keys every entry
// "#1", so only names and days tell entries apart.
struct Row {
    EntryType Type;
    const char16_t* First;
    const char16_t* Last;
    const char16_t* Description;
    int32_t DaysToGo;
};

std::vector<std::unique_ptr<ReminderEntry>> MakeEntries(const std::vector<Row>& rows) {
    std::vector<std::unique_ptr<ReminderEntry>> entries;
    for (const Row& row : rows) {
        auto entry = std::make_unique<ReminderEntry>(row.Type, WideString(u"#1"));
        entry->FirstName = WideString(row.First);
        entry->LastName = WideString(row.Last);
        entry->Description = WideString(row.Description);
        entry->DaysToGo = row.DaysToGo;
        entries.push_back(std::move(entry));
    }
    return entries;
}

// Forty entries in priority order where each name comes twice, in two cases: more than a sort
// handles by insertion, so that the full sort may swap the equal ones.
std::vector<Row> SortedWithTies() {
    // Each pair differs only in case, so its two entries tie; rows go day 0 then day 1, ten names
    // a day in rising order, with two entries each.
    static const char16_t* const Pairs[][2] = {
        {u"Ann", u"ann"}, {u"Bob", u"BOB"}, {u"Cy", u"cy"},   {u"Di", u"dI"},   {u"Ed", u"ed"},
        {u"Flo", u"flo"}, {u"Gus", u"gus"}, {u"Hal", u"hal"}, {u"Ida", u"ida"}, {u"Jo", u"jo"}};
    std::vector<Row> rows;
    for (int32_t days = 0; days < 2; ++days) {
        for (const auto& pair : Pairs) {
            // Birthdays carry the first of each pair as first name, and occasions carry the second
            // as description.
            rows.push_back({EntryType::Birthday, pair[0], u"", u"", days});
            rows.push_back({EntryType::Occasion, u"", u"", pair[1], days});
        }
    }
    return rows;
}

// Sorting skips lists already in strict order; every list, tied or not, must still come out as
// the full sort puts it, equal entries included.
TEST(EntryOrderTest, SortingGivesTheFullSortsOrderAlsoForListsAlreadyInOrder) {
    struct Case {
        const char* Name;
        std::vector<Row> Rows;
        bool StrictByPriority;
        bool StrictByName;
    };
    // "The same name on two days" is strict by priority, where the days decide, but not by name,
    // where the two names tie. "Out of order" fails both, since days 2 then 1 and Bo before Al are
    // each reversed. Empty and one-entry lists are strict in both orders.
    const Case cases[] = {
        {"empty", {}, true, true},
        {"one entry", {{EntryType::Birthday, u"Ann", u"Lee", u"", 3}}, true, true},
        {"in both orders",
         {{EntryType::Birthday, u"Ann", u"Lee", u"", 1},
          {EntryType::Occasion, u"", u"", u"bake", 2},
          {EntryType::Birthday, u"", u"Cole", u"", 2}},
         true,
         true},
        {"by priority, not by name",
         {{EntryType::Birthday, u"Zoe", u"", u"", 0}, {EntryType::Occasion, u"", u"", u"Ann", 5}},
         true,
         false},
        {"the same name on two days",
         {{EntryType::Occasion, u"", u"", u"Party", 1},
          {EntryType::Occasion, u"", u"", u"party", 9}},
         true,
         false},
        {"names equal but for case on one day",
         {{EntryType::Birthday, u"ann", u"", u"", 4}, {EntryType::Occasion, u"", u"", u"Ann", 4}},
         false,
         false},
        {"a display name equal to a description",
         {{EntryType::Birthday, u"Ann", u"Lee", u"", 4},
          {EntryType::Occasion, u"", u"", u"ann lee", 4}},
         false,
         false},
        {"names with one more unit",
         {{EntryType::Birthday, u"Ann", u"", u"", 4}, {EntryType::Birthday, u"Ann", u"a", u"", 4}},
         true,
         true},
        {"out of order",
         {{EntryType::Birthday, u"Bo", u"", u"", 2}, {EntryType::Birthday, u"Al", u"", u"", 1}},
         false,
         false},
        {"forty with ties", SortedWithTies(), false, false},
    };
    for (const Case& c : cases) {
        const auto owned = MakeEntries(c.Rows);
        std::vector<ReminderEntry*> entries;
        EntrySortKeys keys;
        for (const auto& entry : owned) {
            entries.push_back(entry.get());
            keys.Add(*entry);
        }
        // Each list is checked under both orders against the same EntrySortKeys, built from the
        // entries in list order.
        for (const EntryOrder order : {EntryOrder::ByPriority, EntryOrder::ByName}) {
            const bool byName = order == EntryOrder::ByName;
            // The strict cases are the ones where SortEntries and SortedPositions take their
            // shortcut and skip the sort.
            EXPECT_EQ(InStrictOrder(entries, order), byName ? c.StrictByName : c.StrictByPriority)
                << c.Name << (byName ? ", by name" : ", by priority");
            std::vector<ReminderEntry*> expected;
            for (const uint32_t index : keys.Sorted(order))
                expected.push_back(entries[index]);
            std::vector<ReminderEntry*> sorted = entries;
            // SortEntries is used here on ReminderEntry*, and must give the sort keys' order
            // exactly, also where a full sort could swap equal entries.
            SortEntries(sorted, order);
            EXPECT_EQ(sorted, expected) << c.Name << (byName ? ", by name" : ", by priority");
            // SortedPositions takes a span of const pointers, so the list is copied into one.
            std::vector<const ReminderEntry*> constEntries(entries.begin(), entries.end());
            std::vector<ReminderEntry*> positioned;
            for (const uint32_t index : SortedPositions(constEntries, order))
                positioned.push_back(entries[index]);
            EXPECT_EQ(positioned, expected) << c.Name << (byName ? ", by name" : ", by priority");
        }
    }
}

}  // namespace
}  // namespace fen
