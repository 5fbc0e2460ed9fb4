#include "data/entry_order.h"

#include <algorithm>
#include <cassert>
#include <string>
#include <string_view>

namespace fen {

namespace {

struct SortKey {
    int32_t DaysToGo;
    uint32_t Index;
    // The first four units of the lower-cased name, the first in the highest bits and zeros
    // after a shorter name, so that most comparisons never reach the names themselves.
    uint64_t Prefix;
    uint32_t Offset;
    uint32_t Length;
};

uint64_t PrefixOf(std::u16string_view name) {
    uint64_t prefix = 0;
    for (size_t i = 0; i < 4; ++i)
        prefix = (prefix << 16) | (i < name.size() ? name[i] : 0u);
    return prefix;
}

}  // namespace

std::vector<uint32_t> SortedPositions(std::span<const ReminderEntry* const> entries,
                                      EntryOrder order) {
    assert(entries.size() <= UINT32_MAX && "positions fit in 32 bits");
    std::u16string names;
    names.reserve(entries.size() * 16);
    std::vector<SortKey> keys;
    keys.reserve(entries.size());
    for (uint32_t i = 0; i < entries.size(); ++i) {
        const ReminderEntry& entry = *entries[i];
        const auto offset = static_cast<uint32_t>(names.size());
        names += entry.SortName().ToLower().View();
        const auto length = static_cast<uint32_t>(names.size() - offset);
        const int32_t days = order == EntryOrder::ByPriority ? entry.DaysToGo : 0;
        keys.push_back(
            {days, i, PrefixOf(std::u16string_view(names).substr(offset, length)), offset, length});
    }
    const std::u16string_view all(names);
    std::sort(keys.begin(), keys.end(), [all](const SortKey& a, const SortKey& b) {
        if (a.DaysToGo != b.DaysToGo) return a.DaysToGo < b.DaysToGo;
        if (a.Prefix != b.Prefix) return a.Prefix < b.Prefix;
        return all.substr(a.Offset, a.Length) < all.substr(b.Offset, b.Length);
    });
    std::vector<uint32_t> positions;
    positions.reserve(keys.size());
    for (const SortKey& key : keys)
        positions.push_back(key.Index);
    return positions;
}

}  // namespace fen
