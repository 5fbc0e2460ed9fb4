#include "data/ics_export.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <utility>
#include <vector>

#include "base/wide_string.h"
#include "data/calendar_rules.h"
#include "data/entry_marks.h"
#include "data/reminder_entry.h"
#include "formats/ics_writer.h"

namespace fen {
namespace {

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

// The entry's name or description: what alarms say.
std::string Name(const ReminderEntry& entry) {
    const WideString name =
        entry.Type == EntryType::Birthday ? entry.DisplayName() : entry.Description;
    return name.ToUtf8();
}

// The event's title: a birthday gives the birth year where it is known, as calendar servers'
// own birthday calendars write it ("Frida Nilsson (*1972)"); without a year the title has
// none, so the event's first year is never read as one.
std::string Summary(const ReminderEntry& entry) {
    if (entry.Type != EntryType::Birthday || entry.DOBYear == 0) return Name(entry);
    return Name(entry) + " (*" + std::to_string(entry.DOBYear) + ")";
}

formats::IcsEvent EventOf(const ReminderEntry& entry, const std::string& uid,
                          const UpcomingSettings& settings) {
    const int32_t year = entry.DOBYear != 0 ? entry.DOBYear : IcsUnknownYear;
    const int32_t month = entry.DOBMonth, day = entry.DOBDay;
    int32_t endYear = year, endMonth = month, endDay = day + 1;
    if (endDay > DaysInMonth(month, year)) {
        endDay = 1;
        if (++endMonth > 12) endMonth = 1, ++endYear;
    }
    formats::IcsEvent event;
    event.Uid = uid;
    event.Start = {year, month, day};
    event.End = {endYear, endMonth, endDay};
    // The program keeps a leap-day entry on the last day of February in common years.
    event.OnLastDayOfFebruary = month == 2 && day == 29;
    event.Summary = Summary(entry);
    event.Category = entry.Type == EntryType::Birthday ? "Birthday" : "Occasion";
    const std::string name = Name(entry);
    const EntryMarks marks = EntryMarks::Of(entry);
    if (marks.Card)
        event.Alarms.push_back({settings.CardReminderPeriod, "Card reminder: " + name});
    if (marks.Gift)
        event.Alarms.push_back({settings.GiftReminderPeriod, "Gift reminder: " + name});
    if (marks.Task) {
        const std::string task = entry.TaskText.ToUtf8();
        event.Alarms.push_back({entry.SchedulePeriod, task.empty() ? "Task" : "Task: " + task});
    }
    return event;
}

// The events of the entries in key order, each with its entry. Only birthdays and occasions
// become events.
std::vector<std::pair<const ReminderEntry*, formats::IcsEvent>> EventsInKeyOrder(
    std::span<const ReminderEntry* const> entries, std::span<const std::string> uids,
    const UpcomingSettings& settings) {
    assert(uids.size() == entries.size() && "one UID per entry");
    std::vector<std::pair<const ReminderEntry*, const std::string*>> sorted;
    for (size_t i = 0; i < entries.size(); ++i)
        sorted.emplace_back(entries[i], &uids[i]);
    std::sort(sorted.begin(), sorted.end(),
              [](const auto& a, const auto& b) { return KeyLess(a.first, b.first); });

    std::vector<std::pair<const ReminderEntry*, formats::IcsEvent>> events;
    for (const auto& [entry, uid] : sorted) {
        if (entry->Type != EntryType::Birthday && entry->Type != EntryType::Occasion) continue;
        events.emplace_back(entry, EventOf(*entry, *uid, settings));
    }
    return events;
}

}  // namespace

std::string ExportIcs(std::span<const ReminderEntry* const> entries,
                      std::span<const std::string> uids, const UpcomingSettings& settings,
                      std::string_view dtStamp) {
    std::vector<formats::IcsEvent> events;
    for (auto& [entry, event] : EventsInKeyOrder(entries, uids, settings))
        events.push_back(std::move(event));
    return formats::WriteIcsCalendar(events, dtStamp);
}

std::vector<IcsEntryCalendar> ExportIcsEach(std::span<const ReminderEntry* const> entries,
                                            std::span<const std::string> uids,
                                            const UpcomingSettings& settings,
                                            std::string_view dtStamp) {
    std::vector<IcsEntryCalendar> calendars;
    for (const auto& [entry, event] : EventsInKeyOrder(entries, uids, settings)) {
        calendars.push_back({entry, event.Uid, event.Summary,
                             formats::WriteIcsCalendar(std::span(&event, 1), dtStamp)});
    }
    return calendars;
}

}  // namespace fen
