#pragma once

#include <ctime>
#include <span>
#include <string>
#include <string_view>

#include "data/upcoming.h"

namespace fen {

class ReminderEntry;

// Every entry as a yearly all-day event of an iCalendar file (RFC 5545), with CRLF line ends
// and lines folded at 75 octets. The card, gift and task lead times become alarms. uids holds
// each entry's UID, in the order of entries. dtStamp is the creation time that every event
// carries, as IcsUtcStamp gives it.
std::string ExportIcs(std::span<const ReminderEntry* const> entries,
                      std::span<const std::string> uids, const UpcomingSettings& settings,
                      std::string_view dtStamp);

// "20261216T233000Z" for the given moment.
std::string IcsUtcStamp(std::time_t moment);

// TEXT value escaping: backslash, semicolon, comma and line breaks; other control characters,
// which a TEXT value may not hold, become spaces.
std::string IcsEscapeText(std::string_view utf8);

// One content line, folded so that no physical line exceeds 75 octets and no UTF-8 sequence is
// split; every physical line ends with CRLF.
std::string IcsFoldLine(std::string_view line);

// The year an event without a known year starts in. A leap year, so that an entry on
// 29 February without a year is a valid start date.
constexpr int32_t IcsUnknownYear = 2000;

}  // namespace fen
