/*
 * Maps an entry's type and exact ScheduleFlags to its marks: a birthday gets marks only for card,
 * gift or both, an occasion only for the task value alone.
 */
#include "data/entry_marks.h"

namespace fen {

EntryMarks EntryMarks::Of(const ReminderEntry& entry) {
    const int32_t flags = entry.ScheduleFlags;
    if (entry.Type == EntryType::Birthday) {
        const bool known = flags == ScheduleCard || flags == ScheduleGift ||
                           flags == (ScheduleCard | ScheduleGift);
        if (!known) return {};
        return {.Card = (flags & ScheduleCard) != 0, .Gift = (flags & ScheduleGift) != 0};
    }
    return {.Task = entry.Type == EntryType::Occasion && flags == ScheduleTask};
}

}  // namespace fen
