#include "data/entry_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "data/entry_store.h"

namespace fen {
namespace {

// Names that share their first units, differ only in case or past the fourth unit, are empty,
// or hold units above the ASCII range, where a packed prefix could go wrong.
const char16_t* const Names[] = {u"",          u"a",       u"A",      u"ab",        u"abc",
                                 u"abcd",      u"abcde",   u"abcdf",  u"ABCDE",     u"Zoe",
                                 u"\u00C4rne", u"\uFFFFx", u"\xD800", u"person 12", u"Person 13"};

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
            std::vector<uint32_t> seen = positions;
            std::sort(seen.begin(), seen.end());
            for (uint32_t i = 0; i < seen.size(); ++i)
                ASSERT_EQ(seen[i], i) << c.Name << ": not each entry once";
            std::vector<const ReminderEntry*> sorted;
            for (const uint32_t position : positions)
                sorted.push_back(entries[position]);
            EXPECT_TRUE(std::is_sorted(sorted.begin(), sorted.end(), c.Less))
                << c.Name << ", seed " << seed;
        }
    }
    EXPECT_TRUE(SortedPositions({}, EntryOrder::ByName).empty());
}

}  // namespace
}  // namespace fen
