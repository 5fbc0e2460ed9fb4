#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/entry_order.h"
#include "data/reminder_entry.h"

namespace fen {

// The entries of a listing, each packed into a few bytes as it is added, so that a store of a
// million entries lists in little memory. Holds what a line shows: the key, the sort name, the
// type, the date, the schedule flags and the next occurrence. Entries are kept with the others
// of their DaysToGo and named by four bytes that carry it: the sort by priority compares most
// pairs without reading the entries, and the rest within one day's entries, close together.
class EntryListing {
public:
    // An added entry.
    using Entry = uint32_t;

    EntryListing();
    // Room for count entries.
    void Reserve(size_t count) { Added.reserve(count); }
    // entry must be loaded (so normalised) and its next occurrence computed.
    void Add(const ReminderEntry& entry);
    size_t Count() const { return Added.size(); }

    // Every added entry in the order EntrySortKeys gives: by priority over the entries in the
    // order they were added, by name over the order by priority. Sorted with the same algorithm
    // and the same comparisons, so that entries that tie come out as there too. Once only: the
    // entries as added are handed over, not copied.
    std::vector<Entry> TakeSorted(EntryOrder order);

    // What a line of entry shows: shown takes the type, the date, the schedule flags, DaysToGo
    // and AgeAtNext (its texts are left alone), name the sort name; the key is returned as UTF-8,
    // valid until the next Read with the same key buffer.
    std::string_view Read(Entry entry, ReminderEntry& shown, std::u16string& name,
                          std::string& key) const;

private:
    // The entries of one DaysToGo, packed one after another in blocks that are never moved; an
    // entry's place is its offset from the first block's start, as if the blocks were one.
    struct Day {
        std::vector<std::unique_ptr<char[]>> Blocks;
        uint32_t Used = 0;  // in the last block
    };
    static constexpr uint32_t BlockBytes = 4096;
    static constexpr int OffsetBits = 23;
    const char* At(Entry entry) const;
    bool NameLess(Entry a, Entry b) const;

    std::vector<Day> Days;
    // Each entry as it was added.
    std::vector<Entry> Added;
    // The year of the next occurrence of the first entry with a year of birth: every entry's is
    // this year or the next, so that one bit holds it.
    int32_t OccurrenceYear = 0;
    // Reused for each entry added, so that adding allocates nothing but blocks.
    std::string Scratch;
    std::string KeyScratch;
    std::u16string NameScratch;
};

}  // namespace fen
