#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "data/entry_store.h"
#include "data/upcoming.h"

namespace fen {

// The store loaded for a calendar: its entries, each with the UID of its event, and the lead
// times of the alarms. Shared by export-ics and publish, so that both write the same events.
struct CalendarSource {
    EntryStore Store;
    std::vector<const ReminderEntry*> Entries;
    std::vector<std::string> Uids;  // in the order of Entries

    UpcomingSettings Settings() const;
};

// Loads the store (a store that does not exist yet is empty) and the UIDs it keeps for its
// entries; false, having said why on err, when the store cannot be read or changed meanwhile.
bool LoadCalendarSource(CalendarSource& source, std::ostream& err);

}  // namespace fen
