#include "data/upcoming.h"

#include <algorithm>

#include "data/entry_marks.h"
#include "data/entry_store.h"
#include "data/reminder_entry.h"

namespace fen {
namespace {

bool Within(const ReminderEntry& entry, int32_t period) {
    return entry.DaysToGo <= period;
}

}  // namespace

std::vector<UpcomingItem> CollectUpcoming(std::span<const ReminderEntry* const> entries,
                                          const UpcomingSettings& settings) {
    std::vector<const ReminderEntry*> sorted(entries.begin(), entries.end());
    // Entries without a type are never drawn by the list, so they are never due either.
    std::erase_if(sorted, [](const ReminderEntry* entry) {
        return entry->Type != EntryType::Birthday && entry->Type != EntryType::Occasion;
    });
    // The list's own order; stable, so that entries the order cannot tell apart keep the
    // store's order.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const ReminderEntry* a, const ReminderEntry* b) {
                         return EntryStore::PriorityLess(a, b);
                     });

    std::vector<UpcomingItem> items;
    for (const ReminderEntry* entry : sorted) {
        if (Within(*entry, settings.DisplayPeriod))
            items.push_back({UpcomingKind::Upcoming, entry});
    }
    if (items.empty() && settings.AlwaysDisplayNext && !sorted.empty()) {
        const int32_t soonest = sorted.front()->DaysToGo;
        for (const ReminderEntry* entry : sorted) {
            if (entry->DaysToGo != soonest) break;
            items.push_back({UpcomingKind::Upcoming, entry});
        }
    }
    // A reminder is given exactly when the list shows its mark.
    for (const ReminderEntry* entry : sorted) {
        const EntryMarks marks = EntryMarks::Of(*entry);
        if (marks.Card && Within(*entry, settings.CardReminderPeriod))
            items.push_back({UpcomingKind::CardReminder, entry});
        if (marks.Gift && Within(*entry, settings.GiftReminderPeriod))
            items.push_back({UpcomingKind::GiftReminder, entry});
        if (marks.Task && Within(*entry, entry->SchedulePeriod))
            items.push_back({UpcomingKind::Task, entry});
    }
    return items;
}

}  // namespace fen
