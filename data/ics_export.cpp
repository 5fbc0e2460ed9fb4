#include "data/ics_export.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <cstdio>
#include <utility>
#include <vector>

#include "base/wide_string.h"
#include "data/calendar_rules.h"
#include "data/reminder_entry.h"

namespace fen {
namespace {

constexpr size_t MaxLineOctets = 75;

std::string Digits(int32_t value, int32_t width) {
    return WideString::FromNumber(value, width).ToUtf8();
}

std::string DateValue(int32_t year, int32_t month, int32_t day) {
    return Digits(year, 4) + Digits(month, 2) + Digits(day, 2);
}

// The number after "#" of a stored key, or -1 for a key of another shape.
int64_t KeyNumber(const WideString& key) {
    const std::string text = key.ToUtf8();
    if (text.size() < 2 || text[0] != '#') return -1;
    int64_t number = 0;
    const auto [end, error] = std::from_chars(text.data() + 1, text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size()) return -1;
    return number;
}

// Keys in numeric order, so that two exports of the same store list the events alike.
bool KeyLess(const ReminderEntry* a, const ReminderEntry* b) {
    const int64_t na = KeyNumber(a->EntryKey), nb = KeyNumber(b->EntryKey);
    if (na != nb) return na >= 0 && (nb < 0 || na < nb);
    return a->EntryKey < b->EntryKey;
}

std::string Summary(const ReminderEntry& entry) {
    const WideString name =
        entry.Type == EntryType::Birthday ? entry.DisplayName() : entry.Description;
    return name.ToUtf8();
}

void AddLine(std::string& out, std::string_view line) {
    out += IcsFoldLine(line);
}

void AddAlarm(std::string& out, int32_t leadDays, const std::string& description) {
    // A negative lead time would put the alarm after the day; such a setting asks for none.
    if (leadDays < 0) return;
    AddLine(out, "BEGIN:VALARM");
    AddLine(out, "ACTION:DISPLAY");
    AddLine(out, "DESCRIPTION:" + IcsEscapeText(description));
    AddLine(out, "TRIGGER:-P" + std::to_string(leadDays) + "D");
    AddLine(out, "END:VALARM");
}

void AddEvent(std::string& out, const ReminderEntry& entry, const std::string& uid,
              const UpcomingSettings& settings, std::string_view dtStamp) {
    const int32_t year = entry.DOBYear != 0 ? entry.DOBYear : IcsUnknownYear;
    const int32_t month = entry.DOBMonth, day = entry.DOBDay;
    int32_t endYear = year, endMonth = month, endDay = day + 1;
    if (endDay > DaysInMonth(month, year)) {
        endDay = 1;
        if (++endMonth > 12) endMonth = 1, ++endYear;
    }
    const std::string summary = Summary(entry);

    AddLine(out, "BEGIN:VEVENT");
    AddLine(out, "UID:" + IcsEscapeText(uid));
    AddLine(out, "DTSTAMP:" + std::string(dtStamp));
    AddLine(out, "DTSTART;VALUE=DATE:" + DateValue(year, month, day));
    AddLine(out, "DTEND;VALUE=DATE:" + DateValue(endYear, endMonth, endDay));
    // The program keeps a leap-day entry on the last day of February in common years.
    if (month == 2 && day == 29)
        AddLine(out, "RRULE:FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=-1");
    else
        AddLine(out, "RRULE:FREQ=YEARLY");
    AddLine(out, "SUMMARY:" + IcsEscapeText(summary));
    AddLine(out, entry.Type == EntryType::Birthday ? "CATEGORIES:Birthday" : "CATEGORIES:Occasion");
    AddLine(out, "TRANSP:TRANSPARENT");
    if (WantsCard(entry)) AddAlarm(out, settings.CardReminderPeriod, "Card reminder: " + summary);
    if (WantsGift(entry)) AddAlarm(out, settings.GiftReminderPeriod, "Gift reminder: " + summary);
    if (WantsTask(entry)) {
        const std::string task = entry.TaskText.ToUtf8();
        AddAlarm(out, entry.SchedulePeriod, task.empty() ? "Task" : "Task: " + task);
    }
    AddLine(out, "END:VEVENT");
}

}  // namespace

std::string ExportIcs(std::span<const ReminderEntry* const> entries,
                      std::span<const std::string> uids, const UpcomingSettings& settings,
                      std::string_view dtStamp) {
    assert(uids.size() == entries.size() && "one UID per entry");
    std::vector<std::pair<const ReminderEntry*, const std::string*>> sorted;
    for (size_t i = 0; i < entries.size(); ++i)
        sorted.emplace_back(entries[i], &uids[i]);
    std::sort(sorted.begin(), sorted.end(),
              [](const auto& a, const auto& b) { return KeyLess(a.first, b.first); });

    std::string out;
    AddLine(out, "BEGIN:VCALENDAR");
    AddLine(out, "VERSION:2.0");
    AddLine(out, "PRODID:-//Fennimore//Reminders//EN");
    AddLine(out, "CALSCALE:GREGORIAN");
    AddLine(out, "X-WR-CALNAME:Reminders");
    for (const auto& [entry, uid] : sorted) {
        if (entry->Type != EntryType::Birthday && entry->Type != EntryType::Occasion) continue;
        AddEvent(out, *entry, *uid, settings, dtStamp);
    }
    AddLine(out, "END:VCALENDAR");
    return out;
}

std::string IcsUtcStamp(std::time_t moment) {
    std::tm utc{};
    gmtime_r(&moment, &utc);
    return DateValue(utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday) + "T" +
           Digits(utc.tm_hour, 2) + Digits(utc.tm_min, 2) + Digits(utc.tm_sec, 2) + "Z";
}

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
            case '\r':
                out += "\\n";
                if (i + 1 < utf8.size() && utf8[i + 1] == '\n') ++i;
                break;
            default: {
                const auto unit = static_cast<unsigned char>(c);
                out += (unit < 0x20 && c != '\t') || unit == 0x7F ? ' ' : c;
            }
        }
    }
    return out;
}

std::string IcsFoldLine(std::string_view line) {
    std::string out;
    size_t start = 0;
    size_t room = MaxLineOctets;
    while (line.size() - start > room) {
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
    out.append(line.substr(start));
    out += "\r\n";
    return out;
}

}  // namespace fen
