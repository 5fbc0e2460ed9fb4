#include "data/entry_order.h"

#include "data/entry_sort_keys.h"

namespace fen {

std::vector<uint32_t> SortedPositions(std::span<const ReminderEntry* const> entries,
                                      EntryOrder order) {
    EntrySortKeys keys;
    keys.Reserve(entries.size());
    for (const ReminderEntry* entry : entries)
        keys.Add(*entry);
    return keys.Sorted(order);
}

}  // namespace fen
