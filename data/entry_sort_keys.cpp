#include "data/entry_sort_keys.h"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace fen {

namespace {

char16_t Lower(char16_t unit) {
    return unit >= u'A' && unit <= u'Z' ? static_cast<char16_t>(unit + 32) : unit;
}

// The first units of the lower-cased name, four to a word with the first in the highest
// bits and zeros after a shorter name: most comparisons never reach the names themselves,
// which are far apart in memory, also where many names share their first word ("Person
// 12345"): with two words LoadAll of 100,000 such names took 20 ms more.
constexpr size_t PrefixWords = 3;

// Thirty-two bytes, so that sorting a long list touches little memory.
struct SortKey {
    uint64_t Prefix[PrefixWords];
    int32_t DaysToGo;
    uint32_t Index;
};

uint64_t PrefixWord(std::u16string_view name, size_t word) {
    uint64_t prefix = 0;
    for (size_t i = word * 4; i < word * 4 + 4; ++i)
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
        const std::u16string_view name = SortName(index);
        SortKey& key = keys.emplace_back();
        for (size_t word = 0; word < PrefixWords; ++word)
            key.Prefix[word] = PrefixWord(name, word);
        key.DaysToGo = days;
        key.Index = index;
    }
    std::sort(keys.begin(), keys.end(), [this](const SortKey& a, const SortKey& b) {
        if (a.DaysToGo != b.DaysToGo) return a.DaysToGo < b.DaysToGo;
        for (size_t word = 0; word < PrefixWords; ++word) {
            if (a.Prefix[word] != b.Prefix[word]) return a.Prefix[word] < b.Prefix[word];
        }
        return LowerCaseLess(SortName(a.Index), SortName(b.Index));
    });
    std::vector<uint32_t> positions;
    positions.reserve(keys.size());
    for (const SortKey& key : keys)
        positions.push_back(key.Index);
    return positions;
}

}  // namespace fen
