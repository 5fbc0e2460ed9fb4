#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace fen {

class ReminderEntry;

// The four display and reminder settings of the application key, with the defaults that hold
// when a value is absent.
struct UpcomingSettings {
    int32_t DisplayPeriod = 14;
    int32_t CardReminderPeriod = 7;
    int32_t GiftReminderPeriod = 7;
    bool AlwaysDisplayNext = true;
};

enum class UpcomingKind : int32_t {
    Upcoming,      // the entry itself is close enough to show
    CardReminder,  // time to buy the card
    GiftReminder,  // time to buy the gift
    Task,          // an occasion's task is due
};

struct UpcomingItem {
    UpcomingKind Kind = UpcomingKind::Upcoming;
    const ReminderEntry* Entry = nullptr;
};

// What is due for the entries' current DaysToGo: first the entries within the display period
// (or, when none is and AlwaysDisplayNext holds, every entry tied for the soonest), then the
// card, gift and task reminders whose lead time has come. Each group is in the list's priority
// order; an entry's card reminder comes before its gift reminder.
std::vector<UpcomingItem> CollectUpcoming(std::span<const ReminderEntry* const> entries,
                                          const UpcomingSettings& settings);

}  // namespace fen
