#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/entry_order.h"
#include "data/reminder_entry.h"
#include "data/text_chunks.h"

namespace fen {

// Appends the entry's sort name (a birthday's display name, an occasion's description) to out.
void AppendSortName(const ReminderEntry& entry, std::u16string& out);
// Whether a comes before b once both are lower-cased, without making the lower-cased copies.
bool LowerCaseLess(std::u16string_view a, std::u16string_view b);

// What the two list orderings compare, gathered one entry at a time: DaysToGo and the sort
// name, the names in shared blocks. Callers that keep no ReminderEntry per entry (a listing of a
// large store) sort with it as well as those that do.
class EntrySortKeys {
public:
    void Reserve(size_t count);
    void Add(const ReminderEntry& entry);
    size_t Count() const { return Items.size(); }
    // The sort name as the entry holds it: a birthday's display name, an occasion's description.
    std::u16string_view SortName(uint32_t index) const;
    int32_t DaysToGo(uint32_t index) const { return Items[index].DaysToGo; }

    // The indexes of the added entries in the given order: result[0] is the first. The entries
    // are taken in the order of sequence (all of them, as added, when it is empty); that order
    // decides where entries equal under the ordering end up, so it is part of the result.
    std::vector<uint32_t> Sorted(EntryOrder order, std::span<const uint32_t> sequence = {}) const;

private:
    struct Item {
        int32_t DaysToGo;
        uint32_t At;
        uint32_t Length;
    };
    TextChunks<char16_t> Names;
    std::vector<Item> Items;
    std::u16string Scratch;
};

}  // namespace fen
