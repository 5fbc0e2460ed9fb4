#pragma once

#include <ctime>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/calendar_date.h"

// The iCalendar format (RFC 5545) as the calendar export writes it: yearly all-day events with
// display alarms, CRLF line ends, lines folded at 75 octets.
namespace fen::formats {

// An alarm leadDays before the event; a negative lead time asks for none.
struct IcsAlarm {
    int32_t LeadDays = 0;
    std::string Description;  // UTF-8
};

// One yearly all-day event from Start to End (exclusive). Texts are UTF-8.
struct IcsEvent {
    std::string Uid;
    CalendarDate Start;
    CalendarDate End;
    // Repeats on the last day of February instead of on Start's day.
    bool OnLastDayOfFebruary = false;
    std::string Summary;
    std::string Category;
    std::vector<IcsAlarm> Alarms;
};

// The calendar with its events in the order given. dtStamp is the creation time that every
// event carries, as IcsUtcStamp gives it.
std::string WriteIcsCalendar(std::span<const IcsEvent> events, std::string_view dtStamp);

// One event's VEVENT block, byte for byte as WriteIcsCalendar writes it among the others. A
// calendar server keeps each event as a calendar of its own: WriteIcsCalendar with one event.
std::string WriteIcsEvent(const IcsEvent& event, std::string_view dtStamp);

// "20261216T233000Z" for the given moment.
std::string IcsUtcStamp(std::time_t moment);

// TEXT value escaping: backslash, semicolon, comma and line breaks; other control characters,
// which a TEXT value may not hold, become spaces.
std::string IcsEscapeText(std::string_view utf8);

// One content line, folded so that no physical line exceeds 75 octets and no UTF-8 sequence is
// split; every physical line ends with CRLF.
std::string IcsFoldLine(std::string_view line);

}  // namespace fen::formats
