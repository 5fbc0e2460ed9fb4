#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/upcoming.h"

namespace fen {

class ReminderEntry;

// Every entry as a yearly all-day event of an iCalendar file (RFC 5545), with CRLF line ends
// and lines folded at 75 octets. The card, gift and task lead times become alarms. uids holds
// each entry's UID, in the order of entries. dtStamp is the creation time that every event
// carries, as formats::IcsUtcStamp gives it.
std::string ExportIcs(std::span<const ReminderEntry* const> entries,
                      std::span<const std::string> uids, const UpcomingSettings& settings,
                      std::string_view dtStamp);

// One entry's event as a calendar of its own, the form in which a calendar server keeps each
// event. Its VEVENT is byte for byte the one ExportIcs writes for the entry.
struct IcsEntryCalendar {
    const ReminderEntry* Entry = nullptr;
    std::string Uid;
    std::string Summary;  // the event's title: the entry's name or description
    std::string Text;
};

// ExportIcs split into one calendar per entry, in the same order.
std::vector<IcsEntryCalendar> ExportIcsEach(std::span<const ReminderEntry* const> entries,
                                            std::span<const std::string> uids,
                                            const UpcomingSettings& settings,
                                            std::string_view dtStamp);

// The year an event without a known year starts in. A leap year, so that an entry on
// 29 February without a year is a valid start date.
constexpr int32_t IcsUnknownYear = 2000;

}  // namespace fen
