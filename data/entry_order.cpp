/*
 * Puts entries in order by priority or by name. InStrictOrder makes one pass over neighbouring
 * entries. When the list already holds, SortedPositions returns the identity positions; otherwise
 * it builds EntrySortKeys for the entries and returns that order.
 */
#include "data/entry_order.h"

#include <numeric>
#include <string>

#include "data/entry_sort_keys.h"

namespace fen {

bool InStrictOrder(std::span<const ReminderEntry* const> entries, EntryOrder order) {
    // Each sort name is made once, into the buffer that the next comparison reuses.
    std::u16string previous;
    std::u16string current;
    for (size_t i = 0; i < entries.size(); ++i) {
        current.clear();
        AppendSortName(*entries[i], current);
        if (i > 0) {
            const int32_t daysBefore = entries[i - 1]->DaysToGo;
            const int32_t days = entries[i]->DaysToGo;
            const bool byDays = order == EntryOrder::ByPriority && daysBefore != days;
            // Differing days decide by priority; otherwise the name must be strictly
            // LowerCaseLess, so two names equal but for case end the strict order.
            if (byDays ? daysBefore > days : !LowerCaseLess(previous, current)) return false;
        }
        // Swapping keeps both buffers' capacity for the next names.
        previous.swap(current);
    }
    return true;
}

std::vector<uint32_t> SortedPositions(std::span<const ReminderEntry* const> entries,
                                      EntryOrder order) {
    std::vector<uint32_t> positions(entries.size());
    if (InStrictOrder(entries, order)) {
        std::iota(positions.begin(), positions.end(), 0u);
        return positions;
    }
    EntrySortKeys keys;
    keys.Reserve(entries.size());
    for (const ReminderEntry* entry : entries)
        keys.Add(*entry);
    return keys.Sorted(order);
}

}  // namespace fen
