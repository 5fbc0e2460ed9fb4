#include "data/entry_sort_keys.h"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace fen {

namespace {

char16_t Lower(char16_t unit) {
    return unit >= u'A' && unit <= u'Z' ? static_cast<char16_t>(unit + 32) : unit;
}

// Sixteen bytes, so that sorting a long list touches little memory.
struct SortKey {
    // The first four units of the lower-cased name, the first in the highest bits and zeros
    // after a shorter name, so that most comparisons never reach the names themselves.
    uint64_t Prefix;
    int32_t DaysToGo;
    uint32_t Index;
};

uint64_t PrefixOf(std::u16string_view name) {
    uint64_t prefix = 0;
    for (size_t i = 0; i < 4; ++i)
        prefix = (prefix << 16) | (i < name.size() ? Lower(name[i]) : 0u);
    return prefix;
}

}  // namespace

// The WideString less-than of the two lower-cased names, lower-casing as it goes.
bool LowerCaseLess(std::u16string_view a, std::u16string_view b) {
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

void AppendSortName(const ReminderEntry& entry, std::u16string& out) {
    if (entry.Type != EntryType::Birthday) {
        out += entry.Description.View();
    } else if (entry.FirstName.IsEmpty() || entry.LastName.IsEmpty()) {
        // DisplayName: the one name that is present.
        out += entry.FirstName.View();
        out += entry.LastName.View();
    } else {
        out += entry.FirstName.View();
        out += u' ';
        out += entry.LastName.View();
    }
}

void EntrySortKeys::Reserve(size_t count) {
    Items.reserve(count);
}

void EntrySortKeys::Add(const ReminderEntry& entry) {
    Scratch.clear();
    AppendSortName(entry, Scratch);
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
        keys.push_back({PrefixOf(SortName(index)), days, index});
    }
    std::sort(keys.begin(), keys.end(), [this](const SortKey& a, const SortKey& b) {
        if (a.DaysToGo != b.DaysToGo) return a.DaysToGo < b.DaysToGo;
        if (a.Prefix != b.Prefix) return a.Prefix < b.Prefix;
        return LowerCaseLess(SortName(a.Index), SortName(b.Index));
    });
    std::vector<uint32_t> positions;
    positions.reserve(keys.size());
    for (const SortKey& key : keys)
        positions.push_back(key.Index);
    return positions;
}

}  // namespace fen
