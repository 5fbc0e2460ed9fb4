/*
 * Builds iCalendar text for yearly all-day events. WriteIcsCalendar puts the calendar's header
 * lines around one WriteIcsEvent block per event, and each event adds a VALARM block for each
 * alarm whose lead time is not negative. Every content line goes through AddLine, which folds it
 * with IcsFoldLine so that each physical line ends with CRLF. Free-form texts pass through
 * IcsEscapeText before folding, while dtStamp is written exactly as the caller gives it.
 */
#include "formats/ics_writer.h"

#include "base/wide_string.h"

namespace fen::formats {
namespace {

constexpr size_t MaxLineOctets = 75;

// Converts through WideString and returns UTF-8; the date and time fields below call it with
// widths 4 and 2.
std::string Digits(int32_t value, int32_t width) {
    return WideString::FromNumber(value, width).ToUtf8();
}

// Basic date form as VALUE=DATE takes it, with no separators, so 16 December 2026 gives
// "20261216".
std::string DateValue(const CalendarDate& date) {
    return Digits(date.Year, 4) + Digits(date.Month, 2) + Digits(date.Day, 2);
}

void AddLine(std::string& out, std::string_view line) {
    out += IcsFoldLine(line);
}

void AddAlarm(std::string& out, const IcsAlarm& alarm) {
    // A negative lead time would put the alarm after the day; such a setting asks for none.
    if (alarm.LeadDays < 0) return;
    AddLine(out, "BEGIN:VALARM");
    AddLine(out, "ACTION:DISPLAY");
    AddLine(out, "DESCRIPTION:" + IcsEscapeText(alarm.Description));
    // The trigger is a negative duration counted from the start, so LeadDays 3 gives "-P3D", three
    // days before, and 0 gives "-P0D", at the start itself.
    AddLine(out, "TRIGGER:-P" + std::to_string(alarm.LeadDays) + "D");
    AddLine(out, "END:VALARM");
}

}  // namespace

std::string WriteIcsEvent(const IcsEvent& event, std::string_view dtStamp) {
    std::string out;
    AddLine(out, "BEGIN:VEVENT");
    AddLine(out, "UID:" + IcsEscapeText(event.Uid));
    AddLine(out, "DTSTAMP:" + std::string(dtStamp));
    AddLine(out, "DTSTART;VALUE=DATE:" + DateValue(event.Start));
    AddLine(out, "DTEND;VALUE=DATE:" + DateValue(event.End));
    // BYMONTHDAY=-1 counts from the month's end, so the event falls on 29 February in leap years
    // and on 28 February in other years; a plain yearly rule keeps Start's month and day.
    if (event.OnLastDayOfFebruary)
        AddLine(out, "RRULE:FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=-1");
    else
        AddLine(out, "RRULE:FREQ=YEARLY");
    AddLine(out, "SUMMARY:" + IcsEscapeText(event.Summary));
    AddLine(out, "CATEGORIES:" + event.Category);
    // A transparent event takes up no time, so it does not show the user as busy.
    AddLine(out, "TRANSP:TRANSPARENT");
    for (const IcsAlarm& alarm : event.Alarms)
        AddAlarm(out, alarm);
    AddLine(out, "END:VEVENT");
    return out;
}

std::string WriteIcsCalendar(std::span<const IcsEvent> events, std::string_view dtStamp) {
    std::string out;
    AddLine(out, "BEGIN:VCALENDAR");
    AddLine(out, "VERSION:2.0");
    AddLine(out, "PRODID:-//Fennimore//Reminders//EN");
    AddLine(out, "CALSCALE:GREGORIAN");
    AddLine(out, "X-WR-CALNAME:Reminders");
    // WriteIcsEvent has already folded each of its lines, so its block is appended as it is and
    // not passed through AddLine again.
    for (const IcsEvent& event : events)
        out += WriteIcsEvent(event, dtStamp);
    AddLine(out, "END:VCALENDAR");
    return out;
}

std::string IcsUtcStamp(std::time_t moment) {
    std::tm utc{};
    // tm_year counts from 1900 and tm_mon from 0, which is why 1900 and 1 are added below.
    gmtime_r(&moment, &utc);
    return DateValue({utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday}) + "T" +
           Digits(utc.tm_hour, 2) + Digits(utc.tm_min, 2) + Digits(utc.tm_sec, 2) + "Z";
}

// Works octet by octet. Every octet of a multi-byte UTF-8 sequence is 0x80 or above, so it falls
// through to the default case and is copied unchanged.
std::string IcsEscapeText(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size(); ++i) {
        const char c = utf8[i];
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case ';':
                out += "\\;";
                break;
            case ',':
                out += "\\,";
                break;
            case '\n':
                out += "\\n";
                break;
            // CR followed by LF gives a single "\n" because the LF is skipped; a lone CR also
            // gives "\n".
            case '\r':
                out += "\\n";
                if (i + 1 < utf8.size() && utf8[i + 1] == '\n') ++i;
                break;
            default: {
                const auto unit = static_cast<unsigned char>(c);
                // Octets below 0x20 other than tab, and DEL, each become one space.
                out += (unit < 0x20 && c != '\t') || unit == 0x7F ? ' ' : c;
            }
        }
    }
    return out;
}

// Each pass emits at most room octets, then CRLF and a space that marks the continuation. The
// first physical line may hold 75 octets; each later one holds the space plus 74. With 76 'a', the
// first line gets 75 and the next gets " a", which is 2 octets.
std::string IcsFoldLine(std::string_view line) {
    std::string out;
    size_t start = 0;
    size_t room = MaxLineOctets;
    while (line.size() - start > room) {
        // Continuation octets have the form 10xxxxxx, which the mask below detects. With 73 'a'
        // followed by a three-octet euro sign, cut starts at 75, the euro's third octet, and backs
        // up to 73, its lead octet, so the whole sequence moves to the next line.
        size_t cut = start + room;
        // Back up to the first octet of a UTF-8 sequence so that none is split.
        while (cut > start && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80)
            --cut;
        // Only bytes that are not UTF-8 at all get here; they are split where the room ends.
        if (cut == start) cut = start + room;
        out.append(line.substr(start, cut - start));
        out += "\r\n ";
        start = cut;
        room = MaxLineOctets - 1;  // the leading space counts
    }
    // The loop leaves at most room octets, so the tail always fits; an empty input gives a lone
    // CRLF.
    out.append(line.substr(start));
    out += "\r\n";
    return out;
}

}  // namespace fen::formats
