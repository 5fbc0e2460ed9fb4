#include "data/entry_sort_keys.h"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace fen {

namespace {

char16_t Lower(char16_t unit) {
    return unit >= u'A' && unit <= u'Z' ? static_cast<char16_t>(unit + 32) : unit;
}

// Twenty-four bytes, so that sorting a long list touches little memory.
struct SortKey {
    // The first eight units of the lower-cased name, the first in the highest bits and zeros
    // after a shorter name, so that most comparisons never reach the names themselves: those
    // are far apart in memory, and names often share their first word.
    uint64_t Prefix[2];
    int32_t DaysToGo;
    uint32_t Index;
};

uint64_t PrefixOf(std::u16string_view name, size_t first) {
    uint64_t prefix = 0;
    for (size_t i = first; i < first + 4; ++i)
        prefix = (prefix << 16) | (i < name.size() ? Lower(name[i]) : 0u);
    return prefix;
}

// The WideString less-than of the two lower-cased names, lower-casing as it goes: the same
// answer as comparing lower-cased copies, without making them.
bool LowerLess(std::u16string_view a, std::u16string_view b) {
    const size_t common = std::min(a.size(), b.size());
    size_t i = 0;
    // Names that tie often share a long start ("Person 12..."): units equal as they are are
    // equal lower-cased too, so they are passed over four at a time.
    for (; i + 4 <= common; i += 4) {
        uint64_t x = 0;
        uint64_t y = 0;
        std::memcpy(&x, a.data() + i, sizeof x);
        std::memcpy(&y, b.data() + i, sizeof y);
        if (x != y) break;
    }
    for (; i < common; ++i) {
        const char16_t x = Lower(a[i]);
        const char16_t y = Lower(b[i]);
        if (x != y) return x < y;
    }
    return a.size() < b.size();
}

}  // namespace

void EntrySortKeys::Reserve(size_t count) {
    Items.reserve(count);
}

void EntrySortKeys::Add(const ReminderEntry& entry) {
    Scratch.clear();
    if (entry.Type != EntryType::Birthday) {
        Scratch += entry.Description.View();
    } else if (entry.FirstName.IsEmpty() || entry.LastName.IsEmpty()) {
        // DisplayName: the one name that is present.
        Scratch += entry.FirstName.View();
        Scratch += entry.LastName.View();
    } else {
        Scratch += entry.FirstName.View();
        Scratch += u' ';
        Scratch += entry.LastName.View();
    }
    Items.push_back({entry.DaysToGo, Names.Add(Scratch), static_cast<uint32_t>(Scratch.size())});
}

std::u16string_view EntrySortKeys::SortName(uint32_t index) const {
    return Names.At(Items[index].At, Items[index].Length);
}

std::vector<uint32_t> EntrySortKeys::Sorted(EntryOrder order,
                                            std::span<const uint32_t> sequence) const {
    assert(Items.size() <= UINT32_MAX && "positions fit in 32 bits");
    const size_t count = sequence.empty() ? Items.size() : sequence.size();
    std::vector<SortKey> keys;
    keys.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t index = sequence.empty() ? i : sequence[i];
        const Item& item = Items[index];
        const int32_t days = order == EntryOrder::ByPriority ? item.DaysToGo : 0;
        const std::u16string_view name = SortName(index);
        keys.push_back({{PrefixOf(name, 0), PrefixOf(name, 4)}, days, index});
    }
    std::sort(keys.begin(), keys.end(), [this](const SortKey& a, const SortKey& b) {
        if (a.DaysToGo != b.DaysToGo) return a.DaysToGo < b.DaysToGo;
        if (a.Prefix[0] != b.Prefix[0]) return a.Prefix[0] < b.Prefix[0];
        if (a.Prefix[1] != b.Prefix[1]) return a.Prefix[1] < b.Prefix[1];
        return LowerLess(SortName(a.Index), SortName(b.Index));
    });
    std::vector<uint32_t> positions;
    positions.reserve(keys.size());
    for (const SortKey& key : keys)
        positions.push_back(key.Index);
    return positions;
}

}  // namespace fen
