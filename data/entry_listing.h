#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/entry_order.h"
#include "data/reminder_entry.h"

namespace fen {

// The entries of a listing, each packed into a few bytes as it is added and kept with the others
// of its DaysToGo, so that a store of a million entries lists in little memory: the order by
// priority is then a sort of each day's entries by name, never of them all at once. Holds what
// a line shows: the key, the sort name, the type, the date, the schedule and the next occurrence.
class EntryListing {
public:
    // An added entry; valid while the listing lives.
    using Entry = const char*;

    // entry must be loaded (so normalised) and its next occurrence computed.
    void Add(const ReminderEntry& entry);
    size_t Count() const { return Added; }

    // Every added entry in the given order: by priority, or by name over the priority order.
    // Entries equal under the order keep the order they were added in.
    std::vector<Entry> Sorted(EntryOrder order) const;
    // Calls each(entry) for every added entry by priority, a day at a time, so that the order
    // needs no memory for the entries of other days.
    template <typename Each>
    void ForEachByPriority(Each&& each) const {
        std::vector<Keyed> day;
        for (uint32_t days = 0; days < Days.size(); ++days) {
            SortDay(days, day);
            for (const Keyed& keyed : day)
                each(keyed.At);
        }
    }

    // What a line of entry shows: shown takes the type, the date, the schedule flags, DaysToGo
    // and AgeAtNext (its texts are left alone), name the sort name; the key is returned as UTF-8.
    // The key stays valid until the next Read with the same key buffer.
    static std::string_view Read(Entry entry, ReminderEntry& shown, std::u16string& name,
                                 std::string& key);

private:
    // The entries of one DaysToGo, packed one after another in blocks that are never moved.
    struct Block {
        std::unique_ptr<char[]> Bytes;
        uint32_t Used = 0;
    };
    struct Day {
        std::vector<Block> Blocks;
    };
    // An entry with the start of its lower-cased sort name and its place in the order it came.
    struct Keyed {
        uint64_t Prefix[2];
        Entry At;
        uint32_t Sequence;
    };
    static void Key(Entry entry, uint32_t sequence, Keyed& keyed);
    static bool Less(const Keyed& a, const Keyed& b);
    void SortDay(uint32_t days, std::vector<Keyed>& day) const;

    static constexpr uint32_t BlockBytes = 4096;
    std::vector<Day> Days;
    size_t Added = 0;
    // Reused for each entry added, so that adding allocates nothing but blocks.
    std::string Scratch;
    std::string KeyScratch;
    std::u16string NameScratch;
};

}  // namespace fen
