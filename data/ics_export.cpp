#include "data/ics_export.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "base/wide_string.h"
#include "data/calendar_rules.h"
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

std::string Summary(const ReminderEntry& entry) {
    const WideString name =
        entry.Type == EntryType::Birthday ? entry.DisplayName() : entry.Description;
    return name.ToUtf8();
}

formats::IcsEvent EventOf(const ReminderEntry& entry, const UpcomingSettings& settings) {
    const int32_t year = entry.DOBYear != 0 ? entry.DOBYear : IcsUnknownYear;
    const int32_t month = entry.DOBMonth, day = entry.DOBDay;
    int32_t endYear = year, endMonth = month, endDay = day + 1;
    if (endDay > DaysInMonth(month, year)) {
        endDay = 1;
        if (++endMonth > 12) endMonth = 1, ++endYear;
    }
    formats::IcsEvent event;
    event.Uid = "fennimore-entry-" + entry.EntryKey.ToUtf8();
    event.Start = {year, month, day};
    event.End = {endYear, endMonth, endDay};
    // The program keeps a leap-day entry on the last day of February in common years.
    event.OnLastDayOfFebruary = month == 2 && day == 29;
    event.Summary = Summary(entry);
    event.Category = entry.Type == EntryType::Birthday ? "Birthday" : "Occasion";
    if (WantsCard(entry))
        event.Alarms.push_back({settings.CardReminderPeriod, "Card reminder: " + event.Summary});
    if (WantsGift(entry))
        event.Alarms.push_back({settings.GiftReminderPeriod, "Gift reminder: " + event.Summary});
    if (WantsTask(entry)) {
        const std::string task = entry.TaskText.ToUtf8();
        event.Alarms.push_back({entry.SchedulePeriod, task.empty() ? "Task" : "Task: " + task});
    }
    return event;
}

}  // namespace

std::string ExportIcs(std::span<const ReminderEntry* const> entries,
                      const UpcomingSettings& settings, std::string_view dtStamp) {
    std::vector<const ReminderEntry*> sorted(entries.begin(), entries.end());
    std::sort(sorted.begin(), sorted.end(), KeyLess);

    std::vector<formats::IcsEvent> events;
    for (const ReminderEntry* entry : sorted) {
        if (entry->Type != EntryType::Birthday && entry->Type != EntryType::Occasion) continue;
        events.push_back(EventOf(*entry, settings));
    }
    return formats::WriteIcsCalendar(events, dtStamp);
}

}  // namespace fen
