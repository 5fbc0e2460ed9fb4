#pragma once

#include "data/reminder_entry.h"

namespace fen {

// The marks an entry shows beside its date, and so the reminders it asks for. They go by the
// exact value of ScheduleFlags: a birthday shows a card mark, a gift mark or both, an occasion a
// task mark, and a value with any other bit set shows none. So a birthday never shows a task
// mark and an occasion never a card or gift mark, whatever a stored value carries.
struct EntryMarks {
    bool Card = false;
    bool Gift = false;
    bool Task = false;

    static EntryMarks Of(const ReminderEntry& entry);
};

}  // namespace fen
