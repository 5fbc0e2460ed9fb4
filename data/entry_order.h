#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "data/reminder_entry.h"

namespace fen {

enum class EntryOrder {
    ByPriority,  // EntryStore::PriorityLess: soonest first, then by name
    ByName,      // EntryStore::NameLess
};

// Whether each entry comes strictly after the one before it in the given order: no two are
// equal under it. Such a list is what any sort leaves as it is, whatever the algorithm.
bool InStrictOrder(std::span<const ReminderEntry* const> entries, EntryOrder order);

// The positions of the entries in the given order: result[0] is the index of the first one.
// The same order as sorting with PriorityLess or NameLess, but with the names gathered into
// one shared buffer instead of two lower-cased copies per comparison (see EntrySortKeys).
// Entries that compare equal may come in any order.
std::vector<uint32_t> SortedPositions(std::span<const ReminderEntry* const> entries,
                                      EntryOrder order);

// Puts a list of entries (ReminderEntry* or const ReminderEntry*) in the given order.
// A list already in strict order is left alone: it is the one order a sort can give it, and
// the window sorts the store's entries, already sorted by priority, once more when it opens.
template <typename Entry>
void SortEntries(std::vector<Entry*>& entries, EntryOrder order) {
    if (InStrictOrder(std::span<const ReminderEntry* const>(entries.data(), entries.size()), order))
        return;
    const std::vector<Entry*> before = entries;
    const std::vector<uint32_t> positions =
        SortedPositions(std::vector<const ReminderEntry*>(before.begin(), before.end()), order);
    for (size_t i = 0; i < positions.size(); ++i)
        entries[i] = before[positions[i]];
}

}  // namespace fen
